// Typed reads of single JSON values, shared by the save record reader and the tuning
// loaders. Each returns false (and leaves `out` alone) when the value has another type
// or does not fit; the caller decides what to log.
//
// The ...SameValue readers also take another JSON form of the same value, as hand edits
// and other writers leave them: 12.0 or "12" for the integer 12, and 0 or 1 for a flag.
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
bool ReadInt32SameValue(const Json& value, int32_t& out) {
  if (ReadInt32(value, out)) return true;
  if (value.is_number_float()) {
    const double v = value.template get<double>();
    // Exactly an integer of 32 bits: 12.0 is 12, 12.5 and 1e12 are no such integer.
    if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()))
      return false;
    if (static_cast<double>(static_cast<int32_t>(v)) != v) return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  if (value.is_string()) {
    const std::string& text = value.template get_ref<const std::string&>();
    size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (i == text.size() || text.size() > 12) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      v = v * 10 + (text[i] - '0');
    }
    if (text[0] == '-') v = -v;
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
bool ReadFlagSameValue(const Json& value, bool& out) {
  if (ReadBool(value, out)) return true;
  int32_t v = 0;
  if (!ReadInt32SameValue(value, v) || (v != 0 && v != 1)) return false;
  out = v == 1;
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
