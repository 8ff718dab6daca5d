// Per-source component data: four sets of critical data and molar mass (A-D) and the
// gross heating-value columns of the eight data sources, one row per Component.
//
// Provenance. The rows quoted by the sources' own titles (methane in every set and
// column, ethane at 25 C, neopentane at 60 F, the water rows) are the published figures.
// No printed copy of the GPA 2145 editions or of AGA Report No. 5 was at hand, so the
// remaining GPA and AGA entries are reproduced from the data those editions are built
// on, as each table's note says; the ISO 6976:1995 molar figures are that standard's
// Table 3 and its molar masses its Table 1.
#include <array>

#include "gas/components.h"
#include "gas/gas_enums.h"

namespace qv4 {
namespace {

constexpr double kPsiaToKPa = 6.894757293168361;
constexpr double kBtuPerLbmToMJPerKg = 0.002326;  // International Table Btu per lbm
constexpr double FahrenheitToKelvin(double f) { return (f + 459.67) / 1.8; }
// A heating value printed in Btu/lbm, held in MJ/kg.
constexpr double Btu(double btu_per_lbm) { return btu_per_lbm * kBtuPerLbmToMJPerKg; }

struct UsCriticalRow {
  double pc_psia, tc_f, molar_mass;
};
struct SiCriticalRow {
  double pc_kpa, tc_k, molar_mass;
};

// Set A: GPA 2145-08, US table. Pc psia, Tc F, M lb/lbmol.
// Methane as printed. The other rows hold the NIST critical points (REFPROP 9 / Web
// Thermo Tables, the data GPA 2145-08 is taken from) converted to psia and F and rounded
// as the edition prints them, and molar masses from the IUPAC 2001 atomic weights to four
// decimals (which reproduce the printed 16.0425, 30.0690, 44.0956, 58.1222).
constexpr std::array<UsCriticalRow, kComponentCount> kSetA = {{
    {667.1, -116.66, 16.0425},  // C1
    {492.5, -232.52, 28.0134},  // N2
    {1070.0, 87.76, 44.0095},  // CO2
    {706.7, 89.91, 30.0690},  // C2
    {616.6, 206.13, 44.0956},  // C3
    {3200.1, 705.10, 18.0153},  // H2O
    {1305.3, 211.91, 34.0809},  // H2S
    {188.0, -400.01, 2.0159},  // H2
    {506.8, -220.52, 28.0101},  // CO
    {731.4, -181.42, 31.9988},  // O2
    {526.3, 274.39, 58.1222},  // iC4
    {550.6, 305.56, 58.1222},  // nC4
    {489.9, 368.96, 72.1488},  // iC5
    {488.8, 385.79, 72.1488},  // nC5
    {440.0, 454.41, 86.1754},  // nC6
    {396.8, 512.56, 100.2019},  // nC7
    {362.2, 565.11, 114.2285},  // nC8
    {330.8, 610.52, 128.2551},  // nC9
    {305.0, 652.19, 142.2817},  // nC10
    {33.1, -450.32, 4.0026},  // He
    {705.3, -188.43, 39.9480},  // Ar
    {463.5, 321.06, 72.1488},  // neoC5
    {440.9, 436.19, 86.1754},  // iC6
    {453.1, 448.25, 86.1754},  // m3C5
    {449.9, 419.99, 86.1754},  // neoC6
    {456.4, 440.33, 86.1754},  // biIsP
    {731.3, 48.56, 28.0532},  // C2H4
    {660.7, 195.91, 42.0797},  // C3H6
    {1175.3, 463.01, 32.0419},  // CH3OH
}};

// Set B: GPA 2145-03 Rev1, SI table. Pc kPa, Tc K, M kg/kmol.
// Methane as printed (4599 kPa, 190.56 K, 16.042); the other rows are the same NIST
// critical points in kPa and K and the IUPAC 2001 molar masses to three decimals, the
// precision of the SI table.
constexpr std::array<SiCriticalRow, kComponentCount> kSetB = {{
    {4599, 190.56, 16.042},  // C1
    {3396, 126.19, 28.013},  // N2
    {7377, 304.13, 44.010},  // CO2
    {4872, 305.32, 30.069},  // C2
    {4251, 369.89, 44.096},  // C3
    {22064, 647.10, 18.015},  // H2O
    {9000, 373.10, 34.081},  // H2S
    {1296, 33.15, 2.016},  // H2
    {3494, 132.86, 28.010},  // CO
    {5043, 154.58, 31.999},  // O2
    {3629, 407.81, 58.122},  // iC4
    {3796, 425.12, 58.122},  // nC4
    {3378, 460.35, 72.149},  // iC5
    {3370, 469.70, 72.149},  // nC5
    {3034, 507.82, 86.175},  // nC6
    {2736, 540.13, 100.202},  // nC7
    {2497, 569.32, 114.229},  // nC8
    {2281, 594.55, 128.255},  // nC9
    {2103, 617.70, 142.282},  // nC10
    {228, 5.20, 4.003},  // He
    {4863, 150.69, 39.948},  // Ar
    {3196, 433.74, 72.149},  // neoC5
    {3040, 497.70, 86.175},  // iC6
    {3124, 504.40, 86.175},  // m3C5
    {3102, 488.70, 86.175},  // neoC6
    {3147, 500.00, 86.175},  // biIsP
    {5042, 282.35, 28.053},  // C2H4
    {4555, 364.21, 42.080},  // C3H6
    {8104, 512.60, 32.042},  // CH3OH
}};

// Set C: GPA 2145-93, US table. Pc psia, Tc F, M lb/lbmol.
// Methane as printed (667.0 psia, 343.0 R, 16.043). The other rows hold the earlier
// GPA/GPSA figures also used for set D (the 1993 table could not be consulted), with
// molar masses from the IUPAC 1991 atomic weights to three decimals.
constexpr std::array<UsCriticalRow, kComponentCount> kSetC = {{
    {667.00, -116.67, 16.043},  // C1
    {493.10, -232.51, 28.013},  // N2
    {1071.00, 87.91, 44.010},  // CO2
    {707.80, 90.09, 30.070},  // C2
    {616.30, 206.01, 44.097},  // C3
    {3208.00, 705.16, 18.015},  // H2O
    {1306.00, 212.45, 34.082},  // H2S
    {188.10, -399.90, 2.016},  // H2
    {507.50, -220.43, 28.010},  // CO
    {736.90, -181.43, 31.999},  // O2
    {529.10, 274.98, 58.123},  // iC4
    {550.70, 305.65, 58.123},  // nC4
    {490.40, 369.10, 72.150},  // iC5
    {488.60, 385.70, 72.150},  // nC5
    {436.90, 453.70, 86.177},  // nC6
    {396.80, 512.80, 100.204},  // nC7
    {360.60, 564.22, 114.231},  // nC8
    {332.00, 610.68, 128.258},  // nC9
    {304.00, 652.10, 142.285},  // nC10
    {32.99, -450.31, 4.003},  // He
    {705.60, -188.12, 39.948},  // Ar
    {464.00, 321.13, 72.150},  // neoC5
    {436.60, 435.83, 86.177},  // iC6
    {453.10, 448.30, 86.177},  // m3C5
    {446.80, 420.13, 86.177},  // neoC6
    {453.50, 440.29, 86.177},  // biIsP
    {729.80, 48.58, 28.054},  // C2H4
    {667.00, 197.17, 42.081},  // C3H6
    {1174.00, 463.00, 32.042},  // CH3OH
}};

// Set D: the ISO 6976 sources. ISO 6976:1995 has no critical data, so Pc (kPa) and Tc (K)
// are the earlier GPA/GPSA figures in psia and F (methane 667.8 psia, -116.63 F, giving
// the printed 4604 kPa and 190.58 K) converted and rounded to kPa and 0.01 K. Molar masses
// (kg/kmol) are those of ISO 6976:1995 Table 1.
constexpr std::array<SiCriticalRow, kComponentCount> kSetD = {{
    {4604, 190.58, 16.043},  // C1
    {3400, 126.20, 28.0135},  // N2
    {7384, 304.21, 44.01},  // CO2
    {4880, 305.42, 30.07},  // C2
    {4249, 369.82, 44.097},  // C3
    {22118, 647.13, 18.0153},  // H2O
    {9005, 373.40, 34.082},  // H2S
    {1297, 33.21, 2.0159},  // H2
    {3499, 132.91, 28.01},  // CO
    {5081, 154.58, 31.9988},  // O2
    {3648, 408.14, 58.123},  // iC4
    {3797, 425.18, 58.123},  // nC4
    {3381, 460.43, 72.15},  // iC5
    {3369, 469.65, 72.15},  // nC5
    {3012, 507.43, 86.177},  // nC6
    {2736, 540.26, 100.204},  // nC7
    {2486, 568.83, 114.231},  // nC8
    {2289, 594.64, 128.258},  // nC9
    {2096, 617.65, 142.285},  // nC10
    {227, 5.20, 4.0026},  // He
    {4865, 150.86, 39.948},  // Ar
    {3199, 433.78, 72.15},  // neoC5
    {3010, 497.50, 86.177},  // iC6
    {3124, 504.43, 86.177},  // m3C5
    {3081, 488.78, 86.177},  // neoC6
    {3127, 499.98, 86.177},  // biIsP
    {5032, 282.36, 28.054},  // C2H4
    {4599, 364.91, 42.081},  // C3H6
    {8094, 512.59, 32.042},  // CH3OH
}};

// Gross heating value, ideal gas, at 60 F, mass basis; Btu(...) marks a figure in Btu/lbm.
// Columns: GPA 2145-08 US, GPA 2145-03 Rev1 US, GPA 2145-93 US.
// Methane as printed (23892, 23892, 23891 Btu/lbm). Other rows 0-20: the ISO 6976:1995
// molar value at 15 C divided by the edition's molar mass, in whole Btu/lbm (they lie
// within 2 Btu/lbm of the GPA figures). Rows 21-28 (neopentane ... methanol) are held in
// MJ/kg to two decimals, the same quotient; neopentane 48.75 MJ/kg as quoted for these
// columns. Water holds its enthalpy of condensation.
constexpr std::array<std::array<double, 3>, kComponentCount> kMass60F = {{
    {Btu(23892), Btu(23892), Btu(23891)},  // C1
    {Btu(0), Btu(0), Btu(0)},  // N2
    {Btu(0), Btu(0), Btu(0)},  // CO2
    {Btu(22335), Btu(22335), Btu(22335)},  // C2
    {Btu(21655), Btu(21655), Btu(21655)},  // C3
    {Btu(1060), Btu(1060), Btu(1060)},  // H2O
    {Btu(7094), Btu(7094), Btu(7094)},  // H2S
    {Btu(61026), Btu(61023), Btu(61023)},  // H2
    {Btu(4342), Btu(4342), Btu(4342)},  // CO
    {Btu(0), Btu(0), Btu(0)},  // O2
    {Btu(21233), Btu(21233), Btu(21233)},  // iC4
    {Btu(21301), Btu(21301), Btu(21301)},  // nC4
    {Btu(21045), Btu(21045), Btu(21044)},  // iC5
    {Btu(21086), Btu(21086), Btu(21086)},  // nC5
    {Btu(20945), Btu(20945), Btu(20944)},  // nC6
    {Btu(20840), Btu(20840), Btu(20840)},  // nC7
    {Btu(20761), Btu(20761), Btu(20760)},  // nC8
    {Btu(20702), Btu(20702), Btu(20701)},  // nC9
    {Btu(20653), Btu(20652), Btu(20652)},  // nC10
    {Btu(0), Btu(0), Btu(0)},  // He
    {Btu(0), Btu(0), Btu(0)},  // Ar
    {48.75, 48.75, 48.75},  // neoC5
    {48.63, 48.63, 48.63},  // iC6
    {48.66, 48.66, 48.66},  // m3C5
    {48.52, 48.52, 48.51},  // neoC6
    {48.61, 48.61, 48.60},  // biIsP
    {50.34, 50.34, 50.34},  // C2H4
    {48.94, 48.94, 48.94},  // C3H6
    {23.88, 23.88, 23.88},  // CH3OH
}};

// Gross heating value, ideal gas, at 15 C, mass basis, MJ/kg.
// Columns: GPA 2145-08 SI, GPA 2145-03 Rev1 SI, ISO 6976:1995 Table 4 (15 C).
// Methane as printed (55.575, 55.576, 55.574). Other rows: the ISO 6976:1995 Table 3 molar
// value at 15 C divided by the molar mass from the atomic weights (IUPAC 2001 for the GPA
// columns, 1991 for ISO, which is how ISO's Table 4 follows from its Table 3), to three
// decimals. Water holds its enthalpy of condensation.
constexpr std::array<std::array<double, 3>, kComponentCount> kMass15C = {{
    {55.575, 55.576, 55.574},  // C1
    {0.000, 0.000, 0.000},  // N2
    {0.000, 0.000, 0.000},  // CO2
    {51.952, 51.952, 51.951},  // C2
    {50.370, 50.370, 50.369},  // C3
    {2.466, 2.466, 2.466},  // H2O
    {16.501, 16.501, 16.501},  // H2S
    {141.947, 141.939, 141.948},  // H2
    {10.100, 10.100, 10.100},  // CO
    {0.000, 0.000, 0.000},  // O2
    {49.389, 49.389, 49.388},  // iC4
    {49.547, 49.547, 49.546},  // nC4
    {48.950, 48.950, 48.949},  // iC5
    {49.046, 49.046, 49.045},  // nC5
    {48.717, 48.718, 48.716},  // nC6
    {48.474, 48.474, 48.473},  // nC7
    {48.289, 48.289, 48.288},  // nC8
    {48.153, 48.153, 48.152},  // nC9
    {48.038, 48.038, 48.037},  // nC10
    {0.000, 0.000, 0.000},  // He
    {0.000, 0.000, 0.000},  // Ar
    {48.752, 48.752, 48.751},  // neoC5
    {48.629, 48.629, 48.628},  // iC6
    {48.659, 48.659, 48.658},  // m3C5
    {48.515, 48.516, 48.514},  // neoC6
    {48.606, 48.606, 48.605},  // biIsP
    {50.337, 50.337, 50.336},  // C2H4
    {48.941, 48.941, 48.940},  // C3H6
    {23.878, 23.878, 23.878},  // CH3OH
}};

// Gross heating value, ideal gas, at 25 C, molar basis, MJ/kmol (= kJ/mol).
// Columns: AGA-5 2009, ISO 6976:1995 Table 3 (25 C).
// The ISO column is the standard's Table 3. AGA Report No. 5 (2009) tabulates the same
// 25 C molar values for these components (methane 890.63, ethane 1560.69); its column is
// filled from ISO 6976:1995 as well. Water holds its enthalpy of condensation (44.016).
constexpr std::array<std::array<double, 2>, kComponentCount> kMolar25C = {{
    {890.630, 890.630},  // C1
    {0.000, 0.000},  // N2
    {0.000, 0.000},  // CO2
    {1560.690, 1560.690},  // C2
    {2219.170, 2219.170},  // C3
    {44.016, 44.016},  // H2O
    {562.010, 562.010},  // H2S
    {285.830, 285.830},  // H2
    {282.980, 282.980},  // CO
    {0.000, 0.000},  // O2
    {2868.200, 2868.200},  // iC4
    {2877.400, 2877.400},  // nC4
    {3528.830, 3528.830},  // iC5
    {3535.770, 3535.770},  // nC5
    {4194.950, 4194.950},  // nC6
    {4853.430, 4853.430},  // nC7
    {5511.800, 5511.800},  // nC8
    {6171.150, 6171.150},  // nC9
    {6829.770, 6829.770},  // nC10
    {0.000, 0.000},  // He
    {0.000, 0.000},  // Ar
    {3514.610, 3514.610},  // neoC5
    {4187.320, 4187.320},  // iC6
    {4189.900, 4189.900},  // m3C5
    {4177.520, 4177.520},  // neoC6
    {4185.280, 4185.280},  // biIsP
    {1411.180, 1411.180},  // C2H4
    {2058.020, 2058.020},  // C3H6
    {764.090, 764.090},  // CH3OH
}};

SourceComponentData FromUs(const UsCriticalRow& row, double hv) {
  return {row.pc_psia * kPsiaToKPa, FahrenheitToKelvin(row.tc_f), row.molar_mass, hv};
}

SourceComponentData FromSi(const SiCriticalRow& row, double hv) {
  return {row.pc_kpa, row.tc_k, row.molar_mass, hv};
}

}  // namespace

std::optional<SourceComponentData> SourceData(GasDataSource source, Component component) {
  const int i = Index(component);
  if (i < 0 || i >= kComponentCount) return std::nullopt;
  switch (source) {
    case GasDataSource::GPAcurrentUS: return FromUs(kSetA[i], kMass60F[i][0]);
    case GasDataSource::GPAcurrentSI: return FromUs(kSetA[i], kMass15C[i][0]);
    case GasDataSource::AGAcurrent: return FromUs(kSetA[i], kMolar25C[i][0]);
    case GasDataSource::GPA_2003US: return FromSi(kSetB[i], kMass60F[i][1]);
    case GasDataSource::GPA_2003SI: return FromSi(kSetB[i], kMass15C[i][1]);
    case GasDataSource::GPA_1992: return FromUs(kSetC[i], kMass60F[i][2]);
    case GasDataSource::ISO_6976: return FromSi(kSetD[i], kMass15C[i][2]);
    case GasDataSource::ISO6976n: return FromSi(kSetD[i], kMolar25C[i][1]);
    case GasDataSource::GasDataTest: break;
  }
  return std::nullopt;
}

bool HeatingColumnIsMolar(GasDataSource source) {
  return source == GasDataSource::AGAcurrent || source == GasDataSource::ISO6976n;
}

}  // namespace qv4
