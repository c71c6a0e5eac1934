// kosmiq-map check's three ways of saying its findings (check_findings.h): the report for a person,
// the JSON object for a program, and the picture of the ship-screen counts over the map.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rules/check_findings.h"

// The report on standard output, for the file shown as file.
void PrintCheckReport(const char* file, const CheckFindings& f);

// The words joined with ", " as the report and the verdict on stderr list them.
std::string JoinedWords(const std::vector<std::string>& words);

// The version of the JSON object's fields, raised when a field changes its meaning or goes.
constexpr int32_t CheckJsonSchema = 1;

// The findings as one JSON object on a line of its own (its fields are described in kosmiq-map(1)).
std::string CheckJson(const char* file, const CheckFindings& f);

// The picture of the current map (whose findings f are) as the bytes of a PNG: the field and a
// margin, 8 map units a pixel, each pixel the most planets one reader shows in the ship screen centred
// there, the planets, the window the report names, and the legend with the file's name. False, with
// errno set, on failure.
bool DrawCheckPicture(std::vector<uint8_t>& png, const char* file, const CheckFindings& f);
