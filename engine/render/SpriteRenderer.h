#pragma once

#include <map>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Simple: the sprite at its own size. Tiled: the sprite repeated over `size` (tileable art).
enum class SpriteDrawMode { Simple, Tiled };

// Draws one sprite at its object's transform, pivot at the object's position.
class SpriteRenderer : public Renderer {
public:
    // The picture; an empty sprite draws nothing.
    Sprite sprite;
    // Multiplies the picture; its alpha is the renderer's alpha.
    Color color = Color::White();
    // Mirror the picture about the pivot.
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // The drawn size in world units for Tiled (zero: the sprite's own size).
    Vec2 size{};

    // The manifest sprite of that name (an empty handle, logged, when there is none).
    void SetSprite(const std::string& name);
    void SetSprite(const Sprite& s) { sprite = s; }
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // The drawn size before the transform's scale.
    Vec2 drawSize() const;
    // The world-space bounds: centre and half extents (of the axis-aligned box around it).
    Vec2 boundsCenter() const;
    Vec2 boundsExtents() const;

    // Material floats. The "Shine" material sweeps a bright band across the picture at
    // "_ShineLocation" (1 to 0 moves it across; 0 hides it).
    void SetMaterial(const std::string& name);
    const std::string& material() const { return material_; }
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }

    void Draw(RenderContext& ctx) override;
    const char* typeName() const override { return "SpriteRenderer"; }

private:
    void DrawShine(RenderContext& ctx, uint32_t texture, Vec2 origin, Vec2 whole);

    std::string material_ = "Sprites-Default";
    std::map<std::string, float> floats_;
};

}  // namespace engine
