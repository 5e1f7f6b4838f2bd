// Typed reads of single JSON values, shared by the save record reader and the tuning
// loaders. Each returns false (and leaves `out` alone) when the value has another type
// or does not fit; the caller decides what to log.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace game::json_fields {

template <class Json>
bool ReadInt32(const Json& value, int32_t& out) {
  if (value.is_number_unsigned()) {
    auto v = value.template get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  if (value.is_number_integer()) {
    auto v = value.template get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  return false;
}

template <class Json>
bool ReadBool(const Json& value, bool& out) {
  if (!value.is_boolean()) return false;
  out = value.template get<bool>();
  return true;
}

template <class Json>
bool ReadString(const Json& value, std::string& out) {
  if (!value.is_string()) return false;
  out = value.template get<std::string>();
  return true;
}

// Any JSON number that is finite as a float.
template <class Json>
bool ReadFloat(const Json& value, float& out) {
  if (!value.is_number()) return false;
  auto v = value.template get<double>();
  if (!(v >= -std::numeric_limits<float>::max() && v <= std::numeric_limits<float>::max()))
    return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace game::json_fields
