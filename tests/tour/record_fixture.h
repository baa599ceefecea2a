// A small tour record made by the test: a few configurations and steps, each step a box and a
// picture, written as record.json and PNG files into a folder of its own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Configurations "one", "two", ...; steps "start", "step-1", ...; box "Answer <n>" with the
// information icon; every picture 8x6 pixels of one colour per step.
nlohmann::json MakeRecord(int cConfigurations, int cSteps);

// An environment as the tour records it (format 2) under Wine on Xvfb.
nlohmann::json SampleEnvironment();

// Writes the record and the pictures it names (pixels from PicturePixels) into folder.
bool SaveRecord(const nlohmann::json& record, const std::wstring& folder);

// Replaces a step's picture by other pixels (file and hash, as the tour would write them).
bool ReplacePicture(nlohmann::json* pStep, const std::wstring& folder, int cx, int cy,
                    const std::vector<uint32_t>& pixels);

std::vector<uint32_t> PicturePixels(const nlohmann::json& step);

nlohmann::json& StepOf(nlohmann::json& record, int iConfiguration, int iStep);
