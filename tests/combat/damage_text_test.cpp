// The floating damage number's text.
#include "combat/damage_text.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(DamageText, MissAtZeroElseSevenSignificantDigitsAndAnExponentFromTenMillion) {
  struct Case {
    float amount;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "Miss"},
      {-0.0f, "Miss"},
      {10.0f, "10"},
      {12.5f, "12.5"},
      {0.1f, "0.1"},  // the float's nearest value, not 0.100000001
      {1.0f / 3.0f, "0.3333333"},
      {1234.5678f, "1234.568"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {10000000.0f, "1E+07"},
      {12345678.0f, "1.234568E+07"},
      {200000.0f, "200000"},  // no group separators
      {-36.0f, "-36"},
      {3.0e12f, "3E+12"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDamageText(c.amount), c.text) << c.amount;
}

}  // namespace
}  // namespace game
