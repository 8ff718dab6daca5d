// The catalogue's meters by name, for tests: a test says which meter it means, and the
// catalogue test checks that each name stands on its row.
#pragma once

#include "sizing/sizing_types.h"

namespace qv4::meters {

inline constexpr cMeter kBall7_8{1}, kT10{2}, kBall1{3}, kT11{4}, kT12{5}, kBall1_5{6}, kWaferLow{7}, kT13{8},
    kT14{9}, kBall2{10}, kT15{11}, kWaferStd{12}, kT16{13}, kBall3{14}, kWaferHigh{15}, kT17{16}, kT18{17},
    kBall4{18}, kBall6{19}, kT19{20}, kBall8{21}, kT20{22}, kT21{23}, kT22{24}, kT23{25};
inline constexpr cMeter kUlmar6{27}, kUlmar8{28}, kUlmar10{29}, kUlmar12{30}, kUlmar14{31}, kUlmar16{32},
    kUlmar18{33}, kUlmar20{34}, kUlmar22{35}, kUlmar24{36}, kUlmar30{37}, kUlmar36{38};

}  // namespace qv4::meters
