#pragma once
// Product version of the program and of the interface libraries, generated from the one
// version number of the build.
namespace plat {

// "1, 0, 0, 1": the comma form of a product-version resource.
const char* ProductVersionText();
// The four numbers, most significant first.
void ProductVersionNumbers(int out[4]);

}  // namespace plat
