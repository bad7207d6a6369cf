#pragma once

// The field descriptions of records, configurations and components, and their reader and
// writer, live in the engine so that engine components read their scene fields the same way.
#include "engine/Fields.h"

namespace archipel {

using engine::FieldError;
using engine::FieldReader;
using engine::FieldWriter;
using engine::HasCustomJson;
using engine::HasFields;
using engine::IsMap;
using engine::IsOptional;
using engine::IsUniquePtr;
using engine::IsVector;
using engine::OrderedJson;

}  // namespace archipel
