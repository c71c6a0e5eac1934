// kosmiq-map generate picture: the picture read and laid onto the map, with a message for every refusal,
// and the words of its help around the list of its options.
#pragma once
#include <cstdint>

#include "generators/picture.h"
#include "platform/image.h"

// The largest --min-distance: more than the field's diagonal holds no two planets.
constexpr int32_t MaxMinDistance = 4000;

struct PictureRequest {
    const char* image = nullptr; // --image FILE, "-" for standard input
    DensityOptions tone;
    PictureRect rect = StandardPictureRect;
    int32_t minDistance = 0;
    Wrap wrap{}; // a wrap-around game whose rectangle holds rect: the distance is kept the way round on it
};

// The help's words on the picture shape: what it makes, before the list of its options, and what it
// refuses, after it.
extern const char* const PictureAbout;
extern const char* const PictureRefusals;

// Reads the picture and lays it onto the map: false after naming the failure on stderr (a picture that
// cannot be read, is damaged, too large, smaller than 2 x 2 or without a bright pixel).
bool PreparePicture(const char* command, const PictureRequest& request, PicturePlan& plan);

// The refusal of a picture with room for only placed of the stars planets with the seed.
void ComplainNoRoom(const char* command, const PicturePlan& plan, int32_t stars, int32_t placed,
                    uint64_t seed);
