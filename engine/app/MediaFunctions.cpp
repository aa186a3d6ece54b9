// The functions of the window's libraries that the engine calls, each opening its library on
// first use (engine::LazyLibrary) and then going straight to the library's own function. The
// program is not linked against these libraries, so a headless run never loads them.
//
// The definitions have the signatures the libraries' headers declare (the compiler holds them
// to it). A call to a function of these libraries that is not listed here fails to link:
// add it to its library's list.
#if PLUMORA_LAZY_MEDIA

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include "engine/app/LazyLibrary.h"

namespace {

// Never destroyed: a function may still be called while the program's statics go at exit.
engine::LazyLibrary& Sdl2Library() {
    // The constructor only stores the soname, so this line opens nothing; dlopen waits for the
    // first Symbol call, which comes from the first call to a forwarded function. The static is a
    // plain pointer, so no destructor is registered for exit. Its set-up is thread-safe: when two
    // threads arrive together, one builds the object and the other waits for it.
    static engine::LazyLibrary* const library = new engine::LazyLibrary("libSDL2-2.0.so.0");
    // Callers share this one object, so a single handle and a single mutex serve the whole SDL
    // list below. A forwarded function comes here only on its first call; after that it has the
    // address in its own static and jumps straight to the library.
    return *library;
}

// PLUMORA_FORWARD finds this function by pasting its first argument in front of "Library": Sdl2Ttf
// becomes Sdl2TtfLibrary. Renaming an accessor therefore means changing its whole list, and a new
// library needs an accessor named the same way. The compiler checks an entry's signature but not
// its library: the name is searched for in the library given and its dependencies, and if it is
// not there the program ends at that function's first call.
engine::LazyLibrary& Sdl2TtfLibrary() {
    // SDL_ttf depends on the main SDL library and brings it in by itself. The loader recognises a
    // library already loaded by its soname, so this object and Sdl2Library work with one copy of
    // SDL, whichever is opened first. TTF_RenderUTF8_Blended relies on that: it returns an
    // SDL_Surface, which is released with SDL_FreeSurface, a function looked up through the other
    // accessor.
    static engine::LazyLibrary* const library = new engine::LazyLibrary("libSDL2_ttf-2.0.so.0");
    return *library;
}

// Mix_RegisterEffect and Mix_SetPostMix give the mixer callbacks that run while sound is being
// mixed, usually on SDL's audio thread. A forwarded function first called from such a callback is
// looked up on that thread, and its library opened there if it was not yet open. Symbol's mutex
// and the thread-safe statics keep this correct, but the first call costs more time than later
// ones.
engine::LazyLibrary& Sdl2MixerLibrary() {
    // This is the runtime soname with its ABI number, not the plain libSDL2_mixer.so link, which
    // usually comes only with development packages. As the name holds no slash, dlopen looks for
    // it in the loader's usual search places and not in the current directory.
    static engine::LazyLibrary* const library = new engine::LazyLibrary("libSDL2_mixer-2.0.so.0");
    return *library;
}

// This library is opened only when IMG_Init or IMG_SavePNG is first called, so a windowed run that
// reaches neither does without it. Since each accessor has an object of its own, a missing library
// is noticed when its functions are first needed, and the error names that library alone.
engine::LazyLibrary& Sdl2ImageLibrary() {
    // The forwarding functions use the address without checking it for null. They may, because
    // Symbol returns only on success: when the library cannot be opened or the function is not
    // found, Fail ends the process with code 127 and never comes back.
    static engine::LazyLibrary* const library = new engine::LazyLibrary("libSDL2_image-2.0.so.0");
    return *library;
}

// librsvg brings cairo, GObject and GLib into memory as its own dependencies. They still have
// accessors here because the program calls them directly as well: RTLD_LOCAL keeps the names of a
// library and its dependencies out of the global scope, so each forwarded function is looked up
// through a handle.
engine::LazyLibrary& RsvgLibrary() {
    // The first call to rsvg_handle_new_from_data, for example, comes here, Symbol opens
    // librsvg-2.so.2, dlsym finds the address, and the function's static keeps it. A second call
    // skips all of that. The first call to rsvg_handle_render_document then does its own dlsym,
    // but finds handle_ already set and does not open the library again.
    static engine::LazyLibrary* const library = new engine::LazyLibrary("librsvg-2.so.2");
    return *library;
}

// The cairo_t that cairo_create returns is passed on to rsvg_handle_render_document, so the
// program and librsvg must use the same loaded cairo.
engine::LazyLibrary& CairoLibrary() {
    // Keep this the soname that librsvg itself depends on. With a different one the loader could
    // bring in a second cairo, and drawing contexts made by one copy would be handed to the other.
    static engine::LazyLibrary* const library = new engine::LazyLibrary("libcairo.so.2");
    return *library;
}

// An RsvgHandle is a GObject, and its references are dropped with g_object_unref, which belongs to
// this library and not to librsvg. Opening a library that is already loaded only raises the
// loader's count for it, so the call reaches the same type system that created the handle.
engine::LazyLibrary& GObjectLibrary() {
    // Each object has its own mutex, and Symbol holds only that one while dlopen runs. Threads
    // opening different libraries therefore do not wait for each other on these locks, and there
    // is no lock order to keep.
    static engine::LazyLibrary* const library = new engine::LazyLibrary("libgobject-2.0.so.0");
    return *library;
}

// g_error_free releases the GError that librsvg's functions fill in when they fail. It is the only
// entry for this library, so a run that frees no such error never comes here. opened() then stays
// false even if libglib is in memory as a dependency of librsvg: it tells whether this object
// holds a handle, not whether the library is loaded.
engine::LazyLibrary& GLibLibrary() {
    static engine::LazyLibrary* const library = new engine::LazyLibrary("libglib-2.0.so.0");
    return *library;
}

}  // namespace

// The library's function, looked up once per function on its first call.
#define PLUMORA_FORWARD(library, Result, name, parameters, arguments)                     \
    extern "C" Result name parameters {                                                   \
        static const auto forward = library##Library().Resolve<decltype(&::name)>(#name); \
        return forward arguments;                                                         \
    }

// SDL: the window, input events, renderers, surfaces, audio streams (libSDL2-2.0.so.0)
PLUMORA_FORWARD(Sdl2, int, SDL_AudioStreamAvailable, (SDL_AudioStream * stream), (stream))
PLUMORA_FORWARD(Sdl2, int, SDL_AudioStreamFlush, (SDL_AudioStream * stream), (stream))
PLUMORA_FORWARD(Sdl2, int, SDL_AudioStreamGet, (SDL_AudioStream * stream, void* buf, int len),
                (stream, buf, len))
PLUMORA_FORWARD(Sdl2, int, SDL_AudioStreamPut, (SDL_AudioStream * stream, const void* buf, int len),
                (stream, buf, len))
PLUMORA_FORWARD(Sdl2, SDL_Surface*, SDL_ConvertSurfaceFormat,
                (SDL_Surface * src, Uint32 pixel_format, Uint32 flags), (src, pixel_format, flags))
PLUMORA_FORWARD(Sdl2, SDL_Surface*, SDL_CreateRGBSurfaceWithFormat,
                (Uint32 flags, int width, int height, int depth, Uint32 format),
                (flags, width, height, depth, format))
PLUMORA_FORWARD(Sdl2, SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
                (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
                (pixels, width, height, depth, pitch, format))
PLUMORA_FORWARD(Sdl2, SDL_Renderer*, SDL_CreateRenderer,
                (SDL_Window * window, int index, Uint32 flags), (window, index, flags))
PLUMORA_FORWARD(Sdl2, SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface * surface), (surface))
PLUMORA_FORWARD(Sdl2, SDL_Texture*, SDL_CreateTexture,
                (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
                (renderer, format, access, w, h))
PLUMORA_FORWARD(Sdl2, SDL_Window*, SDL_CreateWindow,
                (const char* title, int x, int y, int w, int h, Uint32 flags),
                (title, x, y, w, h, flags))
PLUMORA_FORWARD(Sdl2, void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
PLUMORA_FORWARD(Sdl2, void, SDL_DestroyTexture, (SDL_Texture * texture), (texture))
PLUMORA_FORWARD(Sdl2, void, SDL_DestroyWindow, (SDL_Window * window), (window))
PLUMORA_FORWARD(Sdl2, void, SDL_FreeAudioStream, (SDL_AudioStream * stream), (stream))
PLUMORA_FORWARD(Sdl2, void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
PLUMORA_FORWARD(Sdl2, void*, SDL_GL_GetProcAddress, (const char* proc), (proc))
PLUMORA_FORWARD(Sdl2, const char*, SDL_GetError, (), ())
PLUMORA_FORWARD(Sdl2, const char*, SDL_GetCurrentVideoDriver, (), ())
PLUMORA_FORWARD(Sdl2, int, SDL_GetDisplayBounds, (int displayIndex, SDL_Rect* rect),
                (displayIndex, rect))
PLUMORA_FORWARD(Sdl2, SDL_Keycode, SDL_GetKeyFromName, (const char* name), (name))
PLUMORA_FORWARD(Sdl2, const char*, SDL_GetKeyName, (SDL_Keycode key), (key))
PLUMORA_FORWARD(Sdl2, int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo* info),
                (renderer, info))
PLUMORA_FORWARD(Sdl2, int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h),
                (renderer, w, h))
PLUMORA_FORWARD(Sdl2, SDL_Scancode, SDL_GetScancodeFromKey, (SDL_Keycode key), (key))
PLUMORA_FORWARD(Sdl2, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
PLUMORA_FORWARD(Sdl2, int, SDL_GetWindowBordersSize,
                (SDL_Window * window, int* top, int* left, int* bottom, int* right),
                (window, top, left, bottom, right))
PLUMORA_FORWARD(Sdl2, int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window))
PLUMORA_FORWARD(Sdl2, SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id))
PLUMORA_FORWARD(Sdl2, Uint32, SDL_GetWindowID, (SDL_Window * window), (window))
PLUMORA_FORWARD(Sdl2, void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y),
                (window, x, y))
PLUMORA_FORWARD(Sdl2, void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h),
                (window, w, h))
PLUMORA_FORWARD(Sdl2, SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window))
PLUMORA_FORWARD(Sdl2, int, SDL_InitSubSystem, (Uint32 flags), (flags))
PLUMORA_FORWARD(Sdl2, SDL_bool, SDL_IntersectRect,
                (const SDL_Rect* A, const SDL_Rect* B, SDL_Rect* result), (A, B, result))
PLUMORA_FORWARD(Sdl2, int, SDL_LockSurface, (SDL_Surface * surface), (surface))
PLUMORA_FORWARD(Sdl2, SDL_AudioStream*, SDL_NewAudioStream,
                (const SDL_AudioFormat src_format, const Uint8 src_channels, const int src_rate,
                 const SDL_AudioFormat dst_format, const Uint8 dst_channels, const int dst_rate),
                (src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate))
PLUMORA_FORWARD(Sdl2, int, SDL_PollEvent, (SDL_Event * event), (event))
PLUMORA_FORWARD(Sdl2, void, SDL_PumpEvents, (), ())
PLUMORA_FORWARD(Sdl2, int, SDL_PushEvent, (SDL_Event * event), (event))
PLUMORA_FORWARD(Sdl2, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
PLUMORA_FORWARD(Sdl2, int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer))
PLUMORA_FORWARD(Sdl2, int, SDL_RenderCopy,
                (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                 const SDL_Rect* dstrect),
                (renderer, texture, srcrect, dstrect))
PLUMORA_FORWARD(Sdl2, int, SDL_RenderFillRectF, (SDL_Renderer * renderer, const SDL_FRect* rect),
                (renderer, rect))
PLUMORA_FORWARD(Sdl2, int, SDL_RenderFlush, (SDL_Renderer * renderer), (renderer))
PLUMORA_FORWARD(Sdl2, int, SDL_RenderGeometry,
                (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                 int num_vertices, const int* indices, int num_indices),
                (renderer, texture, vertices, num_vertices, indices, num_indices))
PLUMORA_FORWARD(Sdl2, void, SDL_RenderGetClipRect, (SDL_Renderer * renderer, SDL_Rect* rect),
                (renderer, rect))
PLUMORA_FORWARD(Sdl2, SDL_bool, SDL_RenderIsClipEnabled, (SDL_Renderer * renderer), (renderer))
PLUMORA_FORWARD(Sdl2, void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
PLUMORA_FORWARD(Sdl2, int, SDL_RenderReadPixels,
                (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels,
                 int pitch),
                (renderer, rect, format, pixels, pitch))
PLUMORA_FORWARD(Sdl2, int, SDL_RenderSetClipRect, (SDL_Renderer * renderer, const SDL_Rect* rect),
                (renderer, rect))
PLUMORA_FORWARD(Sdl2, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
PLUMORA_FORWARD(Sdl2, int, SDL_SetRenderDrawBlendMode,
                (SDL_Renderer * renderer, SDL_BlendMode blendMode), (renderer, blendMode))
PLUMORA_FORWARD(Sdl2, int, SDL_SetRenderDrawColor,
                (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
                (renderer, r, g, b, a))
PLUMORA_FORWARD(Sdl2, int, SDL_SetRenderTarget, (SDL_Renderer * renderer, SDL_Texture* texture),
                (renderer, texture))
PLUMORA_FORWARD(Sdl2, int, SDL_SetTextureBlendMode,
                (SDL_Texture * texture, SDL_BlendMode blendMode), (texture, blendMode))
PLUMORA_FORWARD(Sdl2, int, SDL_SetTextureScaleMode,
                (SDL_Texture * texture, SDL_ScaleMode scaleMode), (texture, scaleMode))
PLUMORA_FORWARD(Sdl2, void, SDL_SetWindowBordered, (SDL_Window * window, SDL_bool bordered),
                (window, bordered))
PLUMORA_FORWARD(Sdl2, int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags),
                (window, flags))
PLUMORA_FORWARD(Sdl2, void, SDL_SetWindowPosition, (SDL_Window * window, int x, int y),
                (window, x, y))
PLUMORA_FORWARD(Sdl2, void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
PLUMORA_FORWARD(Sdl2, void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
PLUMORA_FORWARD(Sdl2, int, SDL_UpdateTexture,
                (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
                (texture, rect, pixels, pitch))
PLUMORA_FORWARD(Sdl2, int, SDL_UpdateWindowSurface, (SDL_Window * window), (window))
PLUMORA_FORWARD(Sdl2, int, SDL_UpdateWindowSurfaceRects,
                (SDL_Window * window, const SDL_Rect* rects, int numrects),
                (window, rects, numrects))

// SDL_ttf: text (libSDL2_ttf-2.0.so.0)
PLUMORA_FORWARD(Sdl2Ttf, void, TTF_CloseFont, (TTF_Font * font), (font))
PLUMORA_FORWARD(Sdl2Ttf, int, TTF_FontAscent, (const TTF_Font* font), (font))
PLUMORA_FORWARD(Sdl2Ttf, int, TTF_FontDescent, (const TTF_Font* font), (font))
PLUMORA_FORWARD(Sdl2Ttf, int, TTF_FontLineSkip, (const TTF_Font* font), (font))
PLUMORA_FORWARD(Sdl2Ttf, int, TTF_Init, (), ())
PLUMORA_FORWARD(Sdl2Ttf, TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize))
PLUMORA_FORWARD(Sdl2Ttf, void, TTF_Quit, (), ())
PLUMORA_FORWARD(Sdl2Ttf, SDL_Surface*, TTF_RenderUTF8_Blended,
                (TTF_Font * font, const char* text, SDL_Color fg), (font, text, fg))
PLUMORA_FORWARD(Sdl2Ttf, int, TTF_SetFontDirection, (TTF_Font * font, TTF_Direction direction),
                (font, direction))
PLUMORA_FORWARD(Sdl2Ttf, int, TTF_SetFontScriptName, (TTF_Font * font, const char* script),
                (font, script))
PLUMORA_FORWARD(Sdl2Ttf, int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h),
                (font, text, w, h))

// SDL_mixer: sound (libSDL2_mixer-2.0.so.0)
PLUMORA_FORWARD(Sdl2Mixer, int, Mix_AllocateChannels, (int numchans), (numchans))
PLUMORA_FORWARD(Sdl2Mixer, void, Mix_CloseAudio, (), ())
PLUMORA_FORWARD(Sdl2Mixer, int, Mix_ExpireChannel, (int channel, int ticks), (channel, ticks))
PLUMORA_FORWARD(Sdl2Mixer, int, Mix_FadeOutChannel, (int which, int ms), (which, ms))
PLUMORA_FORWARD(Sdl2Mixer, void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
PLUMORA_FORWARD(Sdl2Mixer, Mix_Chunk*, Mix_GetChunk, (int channel), (channel))
PLUMORA_FORWARD(Sdl2Mixer, int, Mix_HaltChannel, (int channel), (channel))
PLUMORA_FORWARD(Sdl2Mixer, int, Mix_MasterVolume, (int volume), (volume))
PLUMORA_FORWARD(Sdl2Mixer, int, Mix_OpenAudio,
                (int frequency, Uint16 format, int channels, int chunksize),
                (frequency, format, channels, chunksize))
PLUMORA_FORWARD(Sdl2Mixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops),
                (channel, chunk, loops))
PLUMORA_FORWARD(Sdl2Mixer, int, Mix_Playing, (int channel), (channel))
PLUMORA_FORWARD(Sdl2Mixer, int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),
                (frequency, format, channels))
PLUMORA_FORWARD(Sdl2Mixer, Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len), (mem, len))
PLUMORA_FORWARD(Sdl2Mixer, int, Mix_RegisterEffect,
                (int chan, Mix_EffectFunc_t f, Mix_EffectDone_t d, void* arg), (chan, f, d, arg))
PLUMORA_FORWARD(Sdl2Mixer, void, Mix_SetPostMix,
                (void (*mix_func)(void* udata, Uint8* stream, int len), void* arg), (mix_func, arg))
PLUMORA_FORWARD(Sdl2Mixer, int, Mix_Volume, (int channel, int volume), (channel, volume))

// SDL_image: PNG files (libSDL2_image-2.0.so.0)
PLUMORA_FORWARD(Sdl2Image, int, IMG_Init, (int flags), (flags))
PLUMORA_FORWARD(Sdl2Image, int, IMG_SavePNG, (SDL_Surface * surface, const char* file),
                (surface, file))

// librsvg: the art (librsvg-2.so.2)
PLUMORA_FORWARD(Rsvg, void, rsvg_handle_get_intrinsic_dimensions,
                (RsvgHandle * handle, gboolean* out_has_width, RsvgLength* out_width,
                 gboolean* out_has_height, RsvgLength* out_height, gboolean* out_has_viewbox,
                 RsvgRectangle* out_viewbox),
                (handle, out_has_width, out_width, out_has_height, out_height, out_has_viewbox,
                 out_viewbox))
PLUMORA_FORWARD(Rsvg, gboolean, rsvg_handle_get_intrinsic_size_in_pixels,
                (RsvgHandle * handle, gdouble* out_width, gdouble* out_height),
                (handle, out_width, out_height))
PLUMORA_FORWARD(Rsvg, RsvgHandle*, rsvg_handle_new_from_data,
                (const guint8* data, gsize data_len, GError** error), (data, data_len, error))
PLUMORA_FORWARD(Rsvg, RsvgHandle*, rsvg_handle_new_from_file,
                (const gchar* filename, GError** error), (filename, error))
PLUMORA_FORWARD(Rsvg, gboolean, rsvg_handle_render_document,
                (RsvgHandle * handle, cairo_t* cr, const RsvgRectangle* viewport, GError** error),
                (handle, cr, viewport, error))

// cairo: the surfaces librsvg draws on (libcairo.so.2)
PLUMORA_FORWARD(Cairo, cairo_t*, cairo_create, (cairo_surface_t * target), (target))
PLUMORA_FORWARD(Cairo, void, cairo_destroy, (cairo_t * cr), (cr))
PLUMORA_FORWARD(Cairo, cairo_surface_t*, cairo_image_surface_create,
                (cairo_format_t format, int width, int height), (format, width, height))
PLUMORA_FORWARD(Cairo, unsigned char*, cairo_image_surface_get_data, (cairo_surface_t * surface),
                (surface))
PLUMORA_FORWARD(Cairo, int, cairo_image_surface_get_stride, (cairo_surface_t * surface), (surface))
PLUMORA_FORWARD(Cairo, void, cairo_scale, (cairo_t * cr, double sx, double sy), (cr, sx, sy))
PLUMORA_FORWARD(Cairo, void, cairo_surface_destroy, (cairo_surface_t * surface), (surface))
PLUMORA_FORWARD(Cairo, void, cairo_surface_flush, (cairo_surface_t * surface), (surface))

// GObject: librsvg's handles (libgobject-2.0.so.0)
PLUMORA_FORWARD(GObject, void, g_object_unref, (gpointer object), (object))

// GLib: librsvg's errors (libglib-2.0.so.0)
PLUMORA_FORWARD(GLib, void, g_error_free, (GError * error), (error))

#undef PLUMORA_FORWARD

#endif  // PLUMORA_LAZY_MEDIA
