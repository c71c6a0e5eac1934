// kosmiq-map generate picture: the shape's options, and the picture read and laid onto the map with a
// message for every refusal.
#pragma once
#include <cstdint>
#include <cstdio>

#include "generators/picture.h"
#include "platform/image.h"

// The options of the picture shape as getopt_long codes, PictureOptionFirst and up.
enum PictureOptionCode : int {
    PictureOptionFirst = 1200,
    OptPictureImage = PictureOptionFirst,
    OptPictureInvert,
    OptPictureGamma,
    OptPictureRect,
    OptPictureMinDistance,
};

// The largest --min-distance: more than the field's diagonal holds no two planets.
constexpr int32_t MaxMinDistance = 4000;

struct PictureRequest {
    const char* image = nullptr; // --image FILE, "-" for standard input
    DensityOptions tone;
    PictureRect rect = StandardPictureRect;
    int32_t minDistance = 0;
    const char* given = nullptr; // the first of these options on the command line, as "--image"
};

// Takes one of the codes above: true when it was one and was taken; false with usage = true when its
// value was refused (the message is written), false with usage = false when the code is not one of them.
bool TakePictureOption(const char* command, int code, const char* value, PictureRequest& request,
                       bool& usage);

// The shape's line in generate's list of types, and its description and options.
void PrintPictureHelp(std::FILE* out);

// The options in a refusal's list of what the shape takes.
extern const char* const PictureOptionList;

// Reads the picture and lays it onto the map: false after naming the failure on stderr (a picture that
// cannot be read, is damaged, too large, smaller than 2 x 2 or without a bright pixel).
bool PreparePicture(const char* command, const PictureRequest& request, PicturePlan& plan);

// The refusal of a picture with room for only placed of the stars planets with the seed.
void ComplainNoRoom(const char* command, const PicturePlan& plan, int32_t stars, int32_t placed,
                    uint64_t seed);
