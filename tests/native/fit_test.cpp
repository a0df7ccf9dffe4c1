#include "platform/formats/fit.h"

#include <gtest/gtest.h>

namespace {

TEST(FitPicture, PreviewBoxTable) {
  const struct {
    int w, h, width, height;
  } table[] = {
      {800, 600, 180, 135},   {1280, 1024, 180, 144}, {1281, 1024, 180, 143}, {1920, 1080, 180, 101},
      {1920, 1200, 180, 112}, {800, 480, 180, 107},   {1100, 1000, 158, 144}, {1000, 1000, 144, 144},
      {600, 800, 108, 144},   {800, 1200, 95, 144},   {90, 72, 180, 144},     {181, 1, 180, 0},
      {1, 144, 0, 144},
  };
  for (const auto& row : table) {
    const auto size = platform::FitPicture(row.w, row.h, 180, 144);
    EXPECT_EQ(size.width, row.width) << row.w << " x " << row.h;
    EXPECT_EQ(size.height, row.height) << row.w << " x " << row.h;
  }
}

TEST(FitPicture, EmptyPictureGetsTheWholeBox) {
  for (auto [w, h] : {std::pair{0, 0}, {0, 10}, {10, 0}, {-5, 10}}) {
    const auto size = platform::FitPicture(w, h, 180, 144);
    EXPECT_EQ(size.width, 180);
    EXPECT_EQ(size.height, 144);
  }
}

#if defined(__x86_64__) || defined(__i386__)
// The same arithmetic done by the x87 unit itself, instruction by
// instruction, independent of how the compiler treats long double.
double X87Ratio(int w, int h) {
  double ratio;
  asm("fildl %1\n\tfidivl %2\n\tfstpl %0" : "=m"(ratio) : "m"(w), "m"(h) : "st");
  return ratio;
}

int X87Quotient(int numerator, double ratio) {  // trunc(numerator / ratio)
  int result;
  asm("fildl %1\n\tfdivl %2\n\tfisttpl %0" : "=m"(result) : "m"(numerator), "m"(ratio) : "st");
  return result;
}

int X87Product(int factor, double ratio) {  // trunc(factor * ratio)
  int result;
  asm("fildl %1\n\tfmull %2\n\tfisttpl %0" : "=m"(result) : "m"(factor), "m"(ratio) : "st");
  return result;
}

TEST(FitPicture, AgreesWithX87ForEverySizeUpTo2048) {
  constexpr int W = 180, H = 144;
  int mismatches = 0;
  for (int w = 1; w <= 2048; ++w) {
    for (int h = 1; h <= 2048; ++h) {
      const double r = X87Ratio(w, h);
      int width, height;
      if (w > h) {
        width = W;
        height = X87Quotient(W, r);
        if (height > H) {
          height = H;
          width = X87Product(H, r);
        }
      } else {
        height = H;
        width = X87Product(H, r);
        if (width > W) {
          width = W;
          height = X87Quotient(W, r);
        }
      }
      const auto size = platform::FitPicture(w, h, W, H);
      if (size.width != width || size.height != height) {
        if (++mismatches <= 10) {
          ADD_FAILURE() << w << " x " << h << ": " << size.width << " x " << size.height << ", x87 gives " << width
                        << " x " << height;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(FitPicture, DoublePrecisionWouldDifferWhereTheBoxTableSaysSo) {
  // Guards the reference above: plain doubles give 108 here, x87 gives 107.
  // An i686 build divides doubles on the x87 unit too, at extended
  // precision; the quotient stored as a double is rounded to one.
  const double r = X87Ratio(800, 480);
  const volatile double quotient = 180.0 / r;
  EXPECT_EQ(static_cast<int>(quotient), 108);
  EXPECT_EQ(X87Quotient(180, r), 107);
}
#endif

}  // namespace
