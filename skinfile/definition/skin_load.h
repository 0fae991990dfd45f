// The portable steps of loading a skin, written once for the skin manager, the tools and
// the fuzz targets: a new schema of an opened container, the definition read into it,
// and the container told the alpha rule before any image is decoded.
#pragma once

#include <memory>

#include "resource_file.h"
#include "schema.h"

class SkinDefinitionSink;

// A new, empty schema reading from `file`; null when the container is not held by a
// std::shared_ptr (the schema keeps it alive). `screen` answers the font rule and must
// outlive the schema.
std::shared_ptr<CSkinManagerSchema> CreateSchema(CSkinManagerResourceFile& file, const SkinScreen& screen);

// The schema of `file`'s definition, read through `sink` when one is given (it hears
// every header and property line). Null when `file` is null. `screen` answers the font
// rule and must outlive the schema.
//
// `lines`, when given, is what the schema reads from in place of `file`: a source that
// hands on `file`'s lines and images and watches them go by, as the skin author's check
// keeps each line as written to quote it (the reader upper-cases its copy).
std::shared_ptr<CSkinManagerSchema> ReadSkinDefinition(const std::shared_ptr<CSkinManagerResourceFile>& file,
                                                       const SkinScreen& screen,
                                                       SkinDefinitionSink* sink = nullptr,
                                                       std::shared_ptr<SkinSource> lines = nullptr);
