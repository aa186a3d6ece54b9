/*
 * Turns the command line into an AppOptions in one left-to-right pass, stopping at the first
 * argument it cannot accept. Each branch matches a whole argument, takes its value from the next
 * one where needed, and checks it before moving on. Some values are only stored as text here and
 * are judged later by GameApp::Boot, so a successful parse does not mean that the game will start.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/core/LocalDateTime.h"

// The adjacent literals join into one string with static lifetime, so the caller must not free it.
// The text is independent of Parse: a new option or changed default has to be edited in both.
const char* AppOptions::Usage() {
    return "Usage: plumora [options]\n"
           "\n"
           "Draw one line; the cars drive over it to their goals.\n"
           "\n"
           "Options:\n"
           "  --help              show this text and exit\n"
           "  --version           show the version and exit\n"
           "  --data-dir DIR      keep saved values, logs and service files in DIR\n"
           "                      (default: $XDG_DATA_HOME/plumora, else ~/.local/share/plumora)\n"
           "  --seed N            seed of the random source (default 1)\n"
           "  --headless          run without a window, driven by JSON commands on stdin\n"
           "  --clock TIME        headless: the local wall time at start, as\n"
           "                      2026-12-23T09:00:00 (default: now)\n"
           "  --demo NAME         start a developer demo scene instead of the game (physics)\n"
           "  --scene NAME        start another scene instead of the game (kit: the service\n"
           "                      kit's launch screen, loading bar and banner)\n"
           "  --window-size WxH   the window's starting size (default 540x960)\n"
           "  --drawing HOW       how the window draws: gpu (SDL's accelerated renderer),\n"
           "                      software (in software, straight into the window), or auto\n"
           "                      (default: the GPU, unless there is none or it runs in\n"
           "                      software itself)\n"
           "  --region REGION     where the local consent service places the device: eea\n"
           "                      (the privacy form is asked on the first start) or other\n"
           "  --notifications ANSWER  how the player answers the notification question: allow\n"
           "                      (default) or deny\n"
           "  --ads CONFIG        how the local ad services answer from the start: a JSON\n"
           "                      object as the driver's ads config, e.g.\n"
           "                      '{\"interstitial\":{\"fill\":false}}'\n"
           "  --test-panel        a release build offers the developer test panel too (open it\n"
           "                      with Ctrl+Shift+D, or five taps on the level title)\n"
           "  --forgiveness N     replay each level's solution N times, moved, turned and\n"
           "                      stretched a little, and print the share that still wins\n"
           "  --contact-sheet DIR write a screenshot of every level and an index image to DIR\n"
           "  --solutions DIR     the level solutions for --forgiveness\n"
           "                      (default: tests/levels/solutions beside the assets)\n";
}

// Fields are written as the pass goes, so after a false return `out` can hold the options read
// before the bad one. Options not given keep what `out` already had, and a repeated option
// overwrites its earlier value. Seeing --help does not end the pass: "--help --bogus" still fails.
bool AppOptions::Parse(int argc, char** argv, AppOptions& out, std::string& error) {
    // Takes the argument after the flag and advances the loop's own index, so the value is not
    // then read as an option. It does not look at what it takes: "--demo --headless" makes
    // "--headless" the demo's name. Null means that the flag came last, with `error` already set.
    auto value = [&](int& i, const char* flag) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            out.help = true;
        } else if (!std::strcmp(arg, "--version")) {
            out.version = true;
        } else if (!std::strcmp(arg, "--headless")) {
            out.headless = true;
        } else if (!std::strcmp(arg, "--data-dir")) {
            const char* v = value(i, arg);
            if (!v) return false;
            // An empty argument, as from an unset shell variable in quotes, still counts as a
            // value above, so it needs its own refusal.
            if (!*v) {
                error = "--data-dir needs a directory";
                return false;
            }
            out.dataDir = v;
        } else if (!std::strcmp(arg, "--seed")) {
            const char* v = value(i, arg);
            if (!v) return false;
            const char* end = v + std::strlen(v);
            auto [ptr, ec] = std::from_chars(v, end, out.seed);
            // Parsing must use up the whole text: "12x" stops at the x and is refused. "-1" fails
            // because the target is unsigned, and a number too big for 64 bits gives an error
            // code.
            if (ec != std::errc() || ptr != end) {
                error = std::string("--seed: not a non-negative integer: ") + v;
                return false;
            }
        } else if (!std::strcmp(arg, "--clock")) {
            const char* v = value(i, arg);
            if (!v) return false;
            // Used only to check the text. Boot parses the stored string again without looking at
            // the result, so a bad time has to be caught here.
            engine::LocalDateTime parsed;
            if (!engine::LocalDateTime::Parse(v, parsed)) {
                error = std::string("--clock: not a time like 2026-12-23T09:00:00: ") + v;
                return false;
            }
            out.clock = v;
        } else if (!std::strcmp(arg, "--window-size")) {
            const char* v = value(i, arg);
            if (!v) return false;
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c detects trailing text: "540x960" fills two fields, "540x960p" three and
            // "540" one, so only exactly two is accepted. Each side must lie between 100 and 8192.
            if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 100 || h < 100 || w > 8192 ||
                h > 8192) {
                error = std::string("--window-size: expected WIDTHxHEIGHT such as 540x960: ") + v;
                return false;
            }
            out.windowWidth = w;
            out.windowHeight = h;
        } else if (!std::strcmp(arg, "--drawing")) {
            using Drawing = engine::SdlWindowDef::Drawing;
            const char* v = value(i, arg);
            if (!v) return false;
            if (!std::strcmp(v, "auto")) {
                out.drawing = Drawing::Automatic;
            } else if (!std::strcmp(v, "gpu")) {
                out.drawing = Drawing::Gpu;
            } else if (!std::strcmp(v, "software")) {
                out.drawing = Drawing::Software;
            } else {
                error = std::string("--drawing: expected auto, gpu or software: ") + v;
                return false;
            }
        } else if (!std::strcmp(arg, "--region")) {
            const char* v = value(i, arg);
            if (!v) return false;
            // strcmp gives 0 for a match, so this is true only when the value equals neither word.
            if (std::strcmp(v, "eea") && std::strcmp(v, "other")) {
                error = std::string("--region: expected eea or other: ") + v;
                return false;
            }
            out.inEea = !std::strcmp(v, "eea");
        } else if (!std::strcmp(arg, "--notifications")) {
            const char* v = value(i, arg);
            if (!v) return false;
            if (std::strcmp(v, "allow") && std::strcmp(v, "deny")) {
                error = std::string("--notifications: expected allow or deny: ") + v;
                return false;
            }
            // Set only when the option is given; otherwise the optional stays empty and GameApp
            // leaves the permission service's answer alone.
            out.notificationAnswer = !std::strcmp(v, "allow")
                                         ? platform::IPermissionService::Answer::Granted
                                         : platform::IPermissionService::Answer::Denied;
        } else if (!std::strcmp(arg, "--ads")) {
            const char* v = value(i, arg);
            if (!v) return false;
            // Kept as raw text. GameApp::ConfigureAdServices parses the JSON during Boot, so a
            // malformed object is reported there.
            out.adsConfig = v;
        } else if (!std::strcmp(arg, "--test-panel")) {
            out.testPanel = true;
        } else if (!std::strcmp(arg, "--forgiveness")) {
            const char* v = value(i, arg);
            if (!v) return false;
            const char* end = v + std::strlen(v);
            auto [ptr, ec] = std::from_chars(v, end, out.forgiveness);
            // The target is signed, so "-5" parses and is turned away by the range test. Zero is
            // refused because it is the field's default, standing for no replay asked for.
            if (ec != std::errc() || ptr != end || out.forgiveness < 1 || out.forgiveness > 10000) {
                error = std::string("--forgiveness: expected a count from 1 to 10000: ") + v;
                return false;
            }
            // The level tools imply headless, so --headless need not be given with them.
            out.headless = true;
        } else if (!std::strcmp(arg, "--contact-sheet")) {
            const char* v = value(i, arg);
            if (!v) return false;
            if (!*v) {
                error = "--contact-sheet needs a directory";
                return false;
            }
            out.contactSheet = v;
            out.headless = true;
        } else if (!std::strcmp(arg, "--solutions")) {
            const char* v = value(i, arg);
            if (!v) return false;
            if (!*v) {
                error = "--solutions needs a directory";
                return false;
            }
            out.solutions = v;
        } else if (!std::strcmp(arg, "--scene")) {
            const char* v = value(i, arg);
            if (!v) return false;
            // Scene names are checked here, whereas an unknown --demo name is refused only in
            // Boot. If both are given, Boot looks at the scene first and the demo is ignored.
            if (std::strcmp(v, "kit")) {
                error = std::string("--scene: unknown scene (there is: kit): ") + v;
                return false;
            }
            out.scene = v;
        } else if (!std::strcmp(arg, "--demo")) {
            const char* v = value(i, arg);
            if (!v) return false;
            out.demo = v;
        } else {
            // Also reached by stray words and by the joined form "--seed=5", since names are
            // compared whole.
            error = std::string("unknown option: ") + arg;
            return false;
        }
    }
    return true;
}
