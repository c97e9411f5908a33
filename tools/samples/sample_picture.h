#pragma once
// Lays a sample's picture over its task, as the picture dialog would: the picture centred over the
// field at the task's cell width, the reference task the position the picture is fitted to.

#include <filesystem>

#include "model/pict_overlay.h"
#include "sample_builder.h"

namespace zrk::samples {

// Fills pict from the PNG file s.Picture in the folder and turns the task's picture on; false (with
// a message on stderr) when the file is missing or not a PNG picture.
bool LayPicture(TTask& task, TPictOverlay& pict, const TSample& s, const std::filesystem::path& folder);

} // namespace zrk::samples
