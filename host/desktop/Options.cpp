/*
 * Turns command-line arguments into an Options value, or into one line saying what is wrong with
 * them. parse walks the arguments once from left to right, and an option that takes a value
 * consumes the next argument too. The number helpers accept a text only as a whole and report
 * failure as an empty optional; parse then adds the option's name and the rejected text to the
 * message. Nothing is opened or looked up here, so a path that does not exist still parses.
 */
#include "host/desktop/Options.hpp"

#include <charconv>
#include <string_view>

namespace spotdiff::desktop {
namespace {

// The whole text must be one decimal number. std::from_chars skips no spaces and takes no plus
// sign, and the check of the end pointer rejects leftovers: "12" gives 12, while "12a", " 12", an
// empty text and a number too big for int give nothing. A minus sign is accepted, so callers check
// the range themselves.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<stage::Size> Options::parseFrame(std::string_view text) {
    // Splits at the first x of either case: "750x1334" gives 750 and 1334. In "750x1334x2" the
    // second part is "1334x2", which parseInt refuses.
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const auto w = parseInt(text.substr(0, x));
    const auto h = parseInt(text.substr(x + 1));
    // The tests for presence come first, because the comparisons dereference both optionals.
    if (!w || !h || *w <= 0 || *h <= 0 || *w > 16384 || *h > 16384) {
        return std::nullopt;
    }
    return stage::Size{static_cast<float>(*w), static_cast<float>(*h)};
}

namespace {

// "TOP,BOTTOM" with whole pixels from 0 to 4096.
std::optional<stage::scene::SafeAreaInsets> parseInsets(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const auto top = parseInt(text.substr(0, comma));
    // Everything after the first comma belongs to the bottom inset, so "88,68" gives 88 and 68,
    // while "1,2,3" fails on "2,3" and "88," fails on an empty text.
    const auto bottom = parseInt(text.substr(comma + 1));
    if (!top || !bottom || *top < 0 || *bottom < 0 || *top > 4096 || *bottom > 4096) {
        return std::nullopt;
    }
    return stage::scene::SafeAreaInsets{static_cast<float>(*top), static_cast<float>(*bottom)};
}

} // namespace

std::optional<Options> Options::parse(std::span<const char* const> args, std::string& error) {
    // Starts from the defaults of Options, so an option that is not given keeps its default. When
    // one is repeated, the last value replaces the earlier ones.
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Fetches the current option's value and moves i onto it, so the loop's own increment then
        // passes over it. Call it once per option. The next argument is taken as it stands, even
        // when it starts with dashes. On failure the message is already set, so callers just
        // return.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) {
                error = std::string(arg) + " needs a value";
                return std::nullopt;
            }
            return std::string_view(args[++i]);
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--plain-frames") {
            o.plainFrames = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still gives an error
            // instead of the help flag.
            o.help = true;
        } else if (arg == "--frame") {
            const auto v = value();
            if (!v) {
                return std::nullopt;
            }
            const auto size = parseFrame(*v);
            if (!size) {
                error = "--frame wants WIDTHxHEIGHT in pixels, got '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.frame = *size;
        } else if (arg == "--safe-area") {
            const auto v = value();
            if (!v) {
                return std::nullopt;
            }
            const auto insets = parseInsets(*v);
            if (!insets) {
                error = "--safe-area wants TOP,BOTTOM in pixels, got '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.safeArea = *insets;
        } else if (arg == "--frames") {
            const auto v = value();
            if (!v) {
                return std::nullopt;
            }
            const auto n = parseInt(*v);
            if (!n || *n < 1) {
                error = "--frames wants a positive count of frames, got '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.frames = *n;
        } else if (arg == "--video" || arg == "--selfad") {
            const auto v = value();
            if (!v) {
                return std::nullopt;
            }
            if (*v != "on" && *v != "off") {
                error = std::string(arg) + " wants on or off, got '" + std::string(*v) + "'";
                return std::nullopt;
            }
            (arg == "--video" ? o.video : o.selfAd) = *v == "on";
        } else if (arg == "--seed") {
            const auto v = value();
            if (!v) {
                return std::nullopt;
            }
            std::uint32_t seed = 0;
            // Parsed apart from parseInt because a seed covers the full unsigned 32-bit range, 0
            // to 4294967295; a minus sign or a larger number is refused. Seed 0 is a real seed,
            // distinct from none, since the field is an optional.
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
            if (ec != std::errc() || end != v->data() + v->size()) {
                error = "--seed wants a whole number, got '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (arg == "--assets" || arg == "--screenshot" || arg == "--script" || arg == "--data" ||
                   arg == "--pack") {
            const auto v = value();
            if (!v) {
                return std::nullopt;
            }
            // In these fields an empty string means the option was not given, so an explicit empty
            // value is refused instead of passing for the default.
            if (v->empty()) {
                error = std::string(arg) + " wants a path";
                return std::nullopt;
            }
            // The last case, screenshot, has no test of its own. A path option added to the
            // condition above needs its own line here, or its value would land in screenshot.
            std::string& field = arg == "--assets"   ? o.assets
                                 : arg == "--script" ? o.script
                                 : arg == "--data"   ? o.data
                                 : arg == "--pack"   ? o.pack
                                                     : o.screenshot;
            field = std::string(*v);
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    // Done after the loop, so the position of --script among the other options makes no
    // difference.
    if (!o.script.empty()) {
        o.headless = true;
    }
    return o;
}

// Returns a string literal, which the caller must not free. The defaults it quotes, 750x1334 and
// 60 frames, are typed in by hand and have to be changed together with Options::frame and
// kDefaultHeadlessFrames.
const char* Options::usage() {
    return "usage: spotdiff [options]\n"
           "  --frame WxH        screen size in pixels (default 750x1334)\n"
           "  --safe-area T,B    pixels the screen reserves at its top and bottom (default 0,0)\n"
           "  --headless         no window: virtual clock, software rendering\n"
           "  --assets DIR       asset root (default: <exe dir>/../assets)\n"
           "  --frames N         run N frames, then exit (headless default 60)\n"
           "  --screenshot FILE  write the last frame as PNG before exiting\n"
           "  --script FILE      run an automation script (- reads stdin); implies --headless\n"
           "  --data DIR         folder of the player's store (default: the per-user data folder)\n"
           "  --pack DIR         play the level pack in DIR (made by levelmaker) instead of the built-in "
           "levels\n"
           "  --video on|off     whether the host has a rewarded video (default on)\n"
           "  --selfad on|off    whether the host allows self-promotion (default on)\n"
           "  --seed N           fix the seeds of the game's random draws\n"
           "  --plain-frames     headless: draw every quad in order (reference pictures for the planned "
           "drawing)\n"
           "  --help             this text\n";
}

} // namespace spotdiff::desktop
