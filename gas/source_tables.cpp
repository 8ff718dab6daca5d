// Per-source component data: four sets of critical data and molar mass (A-D) and the
// gross heating-value columns of the eight data sources, one row per Component.
//
// Provenance. Each table's note names, column by column, where its figures come from and
// lists the rows that could not be checked against a printed copy of the edition, with the
// value held and why. The sources consulted:
//  [G] Per-edition GPA 2145 tables (labelled GPA2145-89, -00, -03, -09, -16; US and SI),
//      carried by the public repository Astes24/NORMAS_AGA_GERG, file normas/GPA_2172.py:
//      molar mass and ideal gross heating value (Btu/lbm at 60 F, MJ/kg at 15 C) for
//      methane ... n-decane, H2, He, water, CO, N2, O2, H2S, CO2 (H2, CO and Ar absent
//      from its -00, -03 and -09 tables).
//  [P] GPA 2145-16 ideal gross heating values (Btu/ft3) and molar masses in the public
//      repository thomasmortiz/pyngl, src/thermo/gpa_2145.py; they agree with [G]'s -16
//      table figure for figure, which is the cross-check on [G].
//  [I] ISO 6976:1995 Table 1 (molar mass) and Table 3 (superior calorific value, kJ/mol,
//      at 0, 15, 20 and 25 C) as carried by equinor/neqsim,
//      src/main/resources/data/ISO6976constants.csv (its ISO 6976:1995 table).
//  [N] NIST critical points (REFPROP 9 / Web Thermo Tables), which the GPA 2145-09
//      foreword names as the basis of that edition's data.
// No figure attributed to GPA 2145-08 itself was found; [G]'s -09 table is used for it.
// Where the -08 telling rows are known (methane 23892 Btu/lbm, 55.575 MJ/kg, 16.0425) the
// -09 table prints the same figures.
#include <array>

#include "gas/components.h"
#include "gas/gas_enums.h"
#include "values/unit_factors.h"

namespace qv4 {
namespace {

constexpr double kPsiaToKPa = kPsi / 1000.0;
constexpr double kBtuPerLbmToMJPerKg = 0.002326;  // International Table Btu per lbm
// A heating value printed in Btu/lbm, held in MJ/kg.
constexpr double Btu(double btu_per_lbm) { return btu_per_lbm * kBtuPerLbmToMJPerKg; }

struct UsCriticalRow {
  double pc_psia, tc_f, molar_mass;
};
struct SiCriticalRow {
  double pc_kpa, tc_k, molar_mass;
};

// Set A: GPA 2145-08 (US and SI tables, AGA-5 2009). Pc psia, Tc F, M lb/lbmol.
// M: rows C1 ... Ar (0-20) checked against [G]'s GPA 2145-09 table (H2 2.0159 and CO
//   28.0101 from its -16 table; Ar 39.948 is not in [G], it is the IUPAC value); rows
//   21-28 are not in [G]: neoC5 and the hexane isomers hold the printed C5 and C6 molar
//   masses, C2H4 28.0532, C3H6 42.0797 and CH3OH 32.0419 are computed from the IUPAC 2001
//   atomic weights the edition uses (C 12.0107, H 1.00794, O 15.9994).
// Pc, Tc: methane as quoted for the edition (667.1 psia, -116.66 F). Every other row is
//   UNVERIFIED against a printed copy: it holds the [N] critical point converted to psia and
//   F and rounded to the edition's digits (0.1 psia, 0.01 F), checked here only as a
//   conversion. Open rounding cases: C2 706.7 (4872.2 kPa is 706.65 psia) and He 33.1
//   (helium's critical pressure, about 0.228 MPa, lies at the 33.0/33.1 psia boundary).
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

// Set B: GPA 2145-03 Rev1 (US and SI tables). Pc kPa, Tc K, M kg/kmol.
// M: rows C1 ... nC10, N2, CO2, H2O, H2S, O2, He checked against [G]'s GPA 2145-03 table
//   (which matches the 2003 US and SI tables alike); changed H2O 18.015 -> 18.0153,
//   H2S 34.081 -> 34.082, He 4.003 -> 4.0026 to match. H2, CO and Ar are not in the 2003
//   edition ([G] and its note: "editions 2000 and 2003 do not specify properties for
//   hydrogen, argon and carbon monoxide"); they hold the IUPAC molar masses to three
//   decimals (2.016, 28.010, 39.948). Rows 21-28 UNVERIFIED: IUPAC 2001 masses to three
//   decimals.
// Pc, Tc: methane as quoted (4599 kPa, 190.56 K). Every other row is UNVERIFIED: the [N]
//   critical point in kPa and K, rounded to the digits of the quoted methane row.
constexpr std::array<SiCriticalRow, kComponentCount> kSetB = {{
    {4599, 190.56, 16.042},  // C1
    {3396, 126.19, 28.013},  // N2
    {7377, 304.13, 44.010},  // CO2
    {4872, 305.32, 30.069},  // C2
    {4251, 369.89, 44.096},  // C3
    {22064, 647.10, 18.0153},  // H2O
    {9000, 373.10, 34.082},  // H2S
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
    {228, 5.20, 4.0026},  // He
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
// No figure attributed to the 1993 edition was found. [G] carries the editions before and
// after it (-89 and -00); where those two agree, the 1993 edition is taken to print the
// same figure.
// M: rows C1 ... Ar (0-20) checked against [G]'s -89 and -00 tables, which agree on every
//   row but He (4.0026 in -89, 4.002602 in -00; 4.0026 held). Changed to match:
//   N2 28.013 -> 28.0134, H2O 18.015 -> 18.0153, H2S 34.082 -> 34.08, H2 2.016 -> 2.0159,
//   O2 31.999 -> 31.9988, He 4.003 -> 4.0026. Rows 21-28 UNVERIFIED: IUPAC 1991 masses to
//   three decimals, as the edition prints its C5, C6 rows.
// Pc, Tc: methane as quoted (667.0 psia, 343.0 R = -116.67 F). Every other row is
//   UNVERIFIED: the critical constants of the earlier GPA/GPSA tables (the figures set D
//   is derived from), held in psia and F.
constexpr std::array<UsCriticalRow, kComponentCount> kSetC = {{
    {667.00, -116.67, 16.043},  // C1
    {493.10, -232.51, 28.0134},  // N2
    {1071.00, 87.91, 44.010},  // CO2
    {707.80, 90.09, 30.070},  // C2
    {616.30, 206.01, 44.097},  // C3
    {3208.00, 705.16, 18.0153},  // H2O
    {1306.00, 212.45, 34.08},  // H2S
    {188.10, -399.90, 2.0159},  // H2
    {507.50, -220.43, 28.010},  // CO
    {736.90, -181.43, 31.9988},  // O2
    {529.10, 274.98, 58.123},  // iC4
    {550.70, 305.65, 58.123},  // nC4
    {490.40, 369.10, 72.150},  // iC5
    {488.60, 385.70, 72.150},  // nC5
    {436.90, 453.70, 86.177},  // nC6
    {396.80, 512.80, 100.204},  // nC7
    {360.60, 564.22, 114.231},  // nC8
    {332.00, 610.68, 128.258},  // nC9
    {304.00, 652.10, 142.285},  // nC10
    {32.99, -450.31, 4.0026},  // He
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

// Set D: the ISO 6976 sources. Pc kPa, Tc K, M kg/kmol.
// M: ISO 6976:1995 Table 1, all 29 rows checked against [I].
// Pc, Tc: ISO 6976:1995 has no critical data. Methane as quoted (4604 kPa, 190.58 K); every
//   other row is UNVERIFIED: the earlier GPA/GPSA figures in psia and F (methane 667.8 psia,
//   -116.63 F gives the quoted 4604 kPa and 190.58 K) converted and rounded to kPa and
//   0.01 K.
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
// Columns: GPA 2145-08 US | GPA 2145-03 Rev1 US | GPA 2145-93 US. Water holds its enthalpy
// of condensation as the editions print it.
// 2145-08: rows 0-20 from [G]'s GPA 2145-09 US table; H2 61022 and CO 4342 are not in its
//   -09 table and come from its -16 table (the -89 table prints the same two figures).
// 2145-03 Rev1: rows 0-20 from [G]'s GPA 2145-03 US table. The 2003 edition has no H2 or
//   CO; those rows hold the -09/-16 figures (61022, 4342). Whether Rev1 changed any figure
//   of the 2003 table is UNVERIFIED.
// 2145-93: methane as quoted (23891). Rows 0-20 from [G]'s -89 and -00 US tables where
//   they agree; where they differ the -89 figure is held: H2O 1059.8 (-00: 1060.1),
//   H2S 7094.2 (-00: 7094.5), nC9 20701 (-00: 20700). H2 and CO from -89 (not in -00).
// Rows 21-28 (neopentane ... methanol), all three columns, UNVERIFIED: none of the sources
//   carries them. They are held in MJ/kg to two decimals: neopentane 48.75 MJ/kg as quoted
//   for these columns; the others are the ISO 6976:1995 15 C molar value ([I]) over the
//   edition's molar mass (set A, B or C). The 60 F value is lower by under 0.003 MJ/kg, and
//   for rows 0-20 the same quotient lies within 2 Btu/lbm (0.005 MJ/kg) of the GPA figures.
constexpr std::array<std::array<double, 3>, kComponentCount> kMass60F = {{
    {Btu(23892), Btu(23892), Btu(23891)},  // C1
    {Btu(0), Btu(0), Btu(0)},  // N2
    {Btu(0), Btu(0), Btu(0)},  // CO2
    {Btu(22334), Btu(22334), Btu(22333)},  // C2
    {Btu(21654), Btu(21654), Btu(21653)},  // C3
    {Btu(1059.8), Btu(1059.8), Btu(1059.8)},  // H2O
    {Btu(7094.0), Btu(7093.8), Btu(7094.2)},  // H2S
    {Btu(61022), Btu(61022), Btu(61022)},  // H2
    {Btu(4342), Btu(4342), Btu(4342)},  // CO
    {Btu(0), Btu(0), Btu(0)},  // O2
    {Btu(21232), Btu(21232), Btu(21232)},  // iC4
    {Btu(21300), Btu(21300), Btu(21300)},  // nC4
    {Btu(21044), Btu(21044), Btu(21043)},  // iC5
    {Btu(21085), Btu(21085), Btu(21085)},  // nC5
    {Btu(20943), Btu(20944), Btu(20943)},  // nC6
    {Btu(20839), Btu(20839), Btu(20839)},  // nC7
    {Btu(20760), Btu(20760), Btu(20759)},  // nC8
    {Btu(20701), Btu(20701), Btu(20701)},  // nC9
    {Btu(20651), Btu(20652), Btu(20651)},  // nC10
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
// Columns: GPA 2145-08 SI | GPA 2145-03 Rev1 SI | ISO 6976:1995 Table 4 (15 C). Water holds
// its enthalpy of condensation.
// 2145-08 SI: rows 0-20 from [G]'s GPA 2145-09 SI table; H2 141.95 and CO 10.100 from its
//   -16 SI table (not in its -09 table).
// 2145-03 Rev1 SI: rows 0-20 from [G]'s GPA 2145-03 SI table; H2 and CO (not in the 2003
//   edition) hold the -16 figures. Rev1 changes UNVERIFIED, as for the US column.
// ISO 6976:1995 Table 4: methane as quoted (55.574). No copy of Table 4 was found; every
//   other row is UNVERIFIED. They hold the Table 3 15 C value over the Table 1 molar mass
//   ([I]) to three decimals (water 2.466), except C2 51.951, H2 141.948, neoC5 48.751 and
//   C2H4 50.336, which were entered one unit off that quotient and are kept: Table 4 is not
//   the quotient of the rounded Tables 3 and 1 (methane gives 55.573, printed 55.574), so a
//   last-digit difference is possible in any row and no figure was found to settle it.
// Rows 21-28 of the two GPA columns UNVERIFIED: the same ISO quotient with the edition's
//   molar mass.
constexpr std::array<std::array<double, 3>, kComponentCount> kMass15C = {{
    {55.575, 55.576, 55.574},  // C1
    {0.000, 0.000, 0.000},  // N2
    {0.000, 0.000, 0.000},  // CO2
    {51.951, 51.952, 51.951},  // C2
    {50.369, 50.370, 50.369},  // C3
    {2.4662, 2.4664, 2.466},  // H2O
    {16.501, 16.501, 16.501},  // H2S
    {141.95, 141.95, 141.948},  // H2
    {10.100, 10.100, 10.100},  // CO
    {0.000, 0.000, 0.000},  // O2
    {49.388, 49.389, 49.388},  // iC4
    {49.546, 49.547, 49.546},  // nC4
    {48.950, 48.950, 48.949},  // iC5
    {49.045, 49.046, 49.045},  // nC5
    {48.715, 48.717, 48.716},  // nC6
    {48.474, 48.474, 48.473},  // nC7
    {48.290, 48.289, 48.288},  // nC8
    {48.152, 48.153, 48.152},  // nC9
    {48.037, 48.038, 48.037},  // nC10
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
// Columns: AGA-5 2009 | ISO 6976:1995 Table 3 (25 C). Water holds its enthalpy of
// condensation (44.016).
// ISO column: all 29 rows checked against [I] (Table 3, 25 C).
// AGA-5 2009: methane 890.63 and ethane 1560.69 as quoted for the edition, which are the
//   ISO 6976:1995 figures. No other figure of AGA Report No. 5 (2009) was found; every other
//   row is UNVERIFIED and holds the ISO 6976:1995 Table 3 value.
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
