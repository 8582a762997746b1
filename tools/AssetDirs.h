#pragma once
// The folders of the sample game under the asset root, as the parameter file names them. Both
// builders use these, so the pictures and sounds land where the parameter file points.
namespace orv::assets {

inline constexpr const char* DIR_DATA = "data/";
inline constexpr const char* DIR_IMG = "img/";
inline constexpr const char* DIR_SOUND = "sound/";

}  // namespace orv::assets
