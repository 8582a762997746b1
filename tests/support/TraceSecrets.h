#pragma once
// The run that looks for secrets in the trace: with ORV_PLANT_SECRETS set, every frame driver plants
// known player ids and a known hand-over code, turns tracing on and copies each trace line to
// standard error, where the run's check looks for the planted values.
#include <string>

namespace orv::test {

inline constexpr const char* PLANTED_ID0 = "PLNTDq0x";
inline constexpr int PLANTED_ID1 = 987654321;
inline constexpr const char* PLANTED_PSWD = "PLANTEDhand0ver";

bool plantsSecrets();
// Puts the planted values into the play state (after the registry is built).
void plantSecrets();
// One trace line of the run.
void traceOut(const std::string& line);

}  // namespace orv::test
