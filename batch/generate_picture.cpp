// The picture shape of kosmiq-map generate: the picture read as densities and laid onto the map, what the
// host is told when the picture does not serve, and the words of its help.
#include "batch/generate_picture.h"

#include "batch/options.h"
#include "batch/outputs.h"

#include <cstdio>
#include <cstring>

// The limits are written out by hand here, while PreparePicture prints MaxImagePixels and
// MaxImageBytes themselves: a change to either constant has to be carried into this text too.
const char* const PictureAbout =
    "A map from a picture: generate picture puts the planets where the picture is\n"
    "bright, each whole position with a probability proportional to the brightness\n"
    "there: white 1, black 0, grey the stored value over its largest (0..255 as\n"
    "0..1 for 8 bits), colour its luminance, transparency multiplied in. PNG of\n"
    "every bit depth and colour type, PGM (P2, P5) and PBM (P1, P4; 1 is black) are\n"
    "read, at most 16777216 pixels (4096 x 4096) and 256 MiB. The picture is\n"
    "fitted into the field 1000..3000 keeping its aspect ratio, its top at the top\n"
    "of the map; the planets stand on distinct positions and are then parked,\n"
    "shifted to the game's sums (the map moves as a whole, so a picture off the\n"
    "centre moves to it) and shuffled as for every shape.\n";

// PreparePicture finds the picture's own failures before any planet is placed. Lack of room for
// the stars shows only when a seed is tried, and ComplainNoRoom words it.
const char* const PictureRefusals =
    "Refused with exit status 1 and nothing written: a picture that cannot be read,\n"
    "a damaged or too large one, one smaller than 2 x 2 or without a bright pixel,\n"
    "and one without room for the stars: fewer bright positions than stars, or\n"
    "with --min-distance no position left at the distance for the next planet (the\n"
    "planets are placed in the seed's random order, so another seed may fit them;\n"
    "--until-stable goes on to the next seed).\n";

// The plan is filled step by step, the field first, the distance and the wrap last, so it is
// complete only when true comes back. request.image must be set, for it starts as nullptr and
// strcmp takes no null pointer.
bool PreparePicture(const char* command, const PictureRequest& request, PicturePlan& plan) {
    const bool standardInput = std::strcmp(request.image, "-") == 0;
    // Messages show the name as it was typed, not the path ResolveName makes of it.
    const char* shown = standardInput ? "standard input" : request.image;
    // Names as the editor takes them ('\\' a separator, letter case matched where no exact name is).
    char path[4096];
    // "-" goes on to the reader as it is, since it names no file that could be resolved.
    if (standardInput)
        std::snprintf(path, sizeof path, "-");
    else if (!ResolveName(command, request.image, path, sizeof path))
        return false;
    DensityGrid picture;
    const ImageResult read = ReadDensityImage(path, request.tone, picture);
    // There is no default case: a new ImageError needs its own case, or it would go on to the
    // laying as if the picture had been read.
    switch (read.error) {
    case ImageError::None:
        break;
    case ImageError::CannotOpen:
    case ImageError::ReadFailed:
        Complain(command, "%s: cannot read the picture: %s", shown, read.detail);
        return false;
    case ImageError::UnknownFormat:
        Complain(command, "%s: %s", shown, read.detail);
        return false;
    case ImageError::Damaged:
        Complain(command, "%s: a damaged picture: %s", shown, read.detail);
        return false;
    case ImageError::TooLarge:
        // The shift by 20 turns bytes into MiB: 268435456 >> 20 is 256.
        Complain(command,
                 "%s: too large a picture: %s; at most %lld pixels (4096 x 4096) and %lld MiB are read",
                 shown, read.detail, static_cast<long long>(MaxImagePixels),
                 static_cast<long long>(MaxImageBytes >> 20));
        return false;
    }
    switch (LayPicture(picture, request.rect, plan.field)) {
    case PictureError::None:
        break;
    case PictureError::TooSmall:
        Complain(command, "%s: a picture of %d x %d pixels; the picture shape needs at least 2 x 2", shown,
                 static_cast<int>(picture.width), static_cast<int>(picture.height));
        return false;
    // Both get one message: LayPicture is given no star count, so NoRoom cannot mean too few
    // positions for the stars here.
    case PictureError::NoBrightPixel:
    case PictureError::NoRoom:
        Complain(command, "%s: no pixel of the picture is bright, so no planet can stand anywhere%s", shown,
                 request.tone.invert ? " (with --invert: no pixel is dark)"
                                     : " (--invert takes a dark drawing on a light ground)");
        return false;
    }
    plan.minDistance = request.minDistance;
    const Wrap& w = request.wrap;
    const PictureRect& r = request.rect;
    // The far edges are compared with < because the wrap's x2 and y2 are the same places as its x1
    // and y1. With w.x2 = 3000 a picture rectangle ending at 2999 is held, one ending at 3000 is
    // not.
    const bool held = r.x1 >= w.x1 && r.x2 < w.x2 && r.y1 >= w.y1 && r.y2 < w.y2;
    // A rectangle that is not held drops the wrap without a message, and the plan gets a default
    // Wrap.
    plan.wrap = w.on && held ? w : Wrap{};
    return true;
}

void ComplainNoRoom(const char* command, const PicturePlan& plan, int32_t stars, int32_t placed,
                    uint64_t seed) {
    // Distinct whole positions are at least 1 apart, so a distance of 0 or 1 forbids nothing more.
    // The room is then the same for every seed, and the message names none. From 2 on the random
    // order of placing decides how many fit, so another seed is worth trying.
    if (plan.minDistance <= 1)
        Complain(command,
                 "the picture's bright part has room for only %d of the %d planets (one per position); "
                 "nothing written: ask for fewer --stars, or a larger --rect or bright part",
                 static_cast<int>(placed), static_cast<int>(stars));
    else
        Complain(command,
                 "room for only %d of the %d planets at --min-distance %d with seed %llu; nothing written: "
                 "another seed (--until-stable tries many), fewer --stars or a smaller --min-distance",
                 static_cast<int>(placed), static_cast<int>(stars), static_cast<int>(plan.minDistance),
                 static_cast<unsigned long long>(seed));
}
