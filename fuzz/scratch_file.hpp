#pragma once

// The fuzz targets hand their input to code that reads files: each writes it
// to one file of its own, in a folder that lives as long as the process.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tt::fuzz {

// `name` inside this process's scratch folder, holding `data`.
std::filesystem::path WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size);

// `name` inside the scratch folder, not written.
std::filesystem::path ScratchPath(const std::string& name);

} // namespace tt::fuzz
