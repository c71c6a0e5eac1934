// The host's configuration of a wrap-around game: the keys that turn the mode on or off and name its
// rectangle, for each section of one configuration file that reads them. The host kit and the C++ client
// read AllowWraparoundMap and WraparoundRectangle in the host's file's % PHOST section (its lines before
// any header are PHOST's); the master program with the %AMASTER section reads the same two keys in its
// own section (and a seam width of its own, BorderWidth, which is the host's to set).
#pragma once
#include <string>
#include <vector>

#include "planets/wrap.h"
#include "rules/config_file.h"
#include "rules/homeworlds.h" // IsHostFile

// The edits of the file at path (its bytes "" for a file not there yet) that give it the mode of the
// map: with wrap on AllowWraparoundMap = Yes and WraparoundRectangle = X1,Y1,X2,Y2, else
// AllowWraparoundMap = No with the rectangle left as it stands. Into % PHOST for the host's file
// (IsHostFile); into %AMASTER for a file that holds that section, or, with addAMaster, one that lacks it
// (the section added). None for a file that no reader of the keys reads (a % PMASTER file): no program
// would see them there.
std::vector<ConfigEdit> WrapConfigEdits(const char* path, const std::string& bytes, bool addAMaster,
                                        const Wrap& wrap);
