// script/arithmetic.h: assignment, arithmetic and number commands.
//
// mov and its multi-value forms, movl, the four operations with mod, inc and
// dec, the random numbers, the scaled trigonometry and getversion. Every
// operation wraps modulo 2^32; a zero divisor is a fatal error.
#pragma once
#include <cstdint>

namespace velmarin {

struct Engine;

inline constexpr int32_t kEngineVersion = 272;

void CmdMov(Engine &e);
void CmdMov3(Engine &e);
void CmdMov4(Engine &e);
void CmdMov5(Engine &e);
void CmdMov6(Engine &e);
void CmdMov7(Engine &e);
void CmdMov8(Engine &e);
void CmdMov9(Engine &e);
void CmdMov10(Engine &e);
void CmdMovl(Engine &e);
void CmdAdd(Engine &e);
void CmdSub(Engine &e);
void CmdMul(Engine &e);
void CmdDiv(Engine &e);
void CmdMod(Engine &e);
void CmdInc(Engine &e);
void CmdDec(Engine &e);
void CmdRnd(Engine &e);
void CmdRnd2(Engine &e);
void CmdSin(Engine &e);
void CmdCos(Engine &e);
void CmdTan(Engine &e);
void CmdGetversion(Engine &e);

// 1000 * f(degrees), rounded half away from zero and kept to the 32-bit range.
int32_t ScaledTrigonometry(double (*f)(double), int32_t degrees);

}  // namespace velmarin
