// The unit catalogue: 176 named units with their MKS factors and dimensions, and the
// group table of the unit help list. Rows stay sorted by the bytes of the symbol
// (blank, '$' and capitals first), because lookup is a binary search.
// C, F, K and R here are degree differences; the absolute scales are formulaic units.
#include <array>

#include "values/units.h"

namespace qv4 {
namespace {

// Dimensions by name; exponents of m, kg, s, K, kmole, rad, A, cd.
constexpr DimVector kDimensionless{};
constexpr DimVector kMass{0, 1};
constexpr DimVector kLength{1};
constexpr DimVector kTime{0, 0, 1};
constexpr DimVector kTemperature{0, 0, 0, 1};
constexpr DimVector kPressure{-1, 1, -2};
constexpr DimVector kQuantity{0, 0, 0, 0, 1};
constexpr DimVector kMassDensity{-3, 1};
constexpr DimVector kAngle{0, 0, 0, 0, 0, 1};
constexpr DimVector kArea{2};
constexpr DimVector kVolume{3};
constexpr DimVector kVelocity{1, 0, -1};
constexpr DimVector kAcceleration{1, 0, -2};
constexpr DimVector kVolumeFlow{3, 0, -1};
constexpr DimVector kForce{1, 1, -2};
constexpr DimVector kEnergy{2, 1, -2};
constexpr DimVector kPower{2, 1, -3};
constexpr DimVector kAngularVelocity{0, 0, -1, 0, 0, 1};
constexpr DimVector kAbsoluteViscosity{-1, 1, -1};
constexpr DimVector kKinematicViscosity{2, 0, -1};

// Symbol, MKS value of one unit, dimension, description; the row number at the end.
constexpr std::array<UnitEntry, kUnitCount> kCatalogue{{
    {" ",      1.0,                     kDimensionless,      "Null unit"},  // 1
    {"$",      1.0,                     kDimensionless,      "Dollar"},  // 2
    {"C",      1.0,                     kTemperature,        "Celsius degree"},  // 3
    {"F",      0.5555555555555556,      kTemperature,        "Farenheit degree"},  // 4
    {"G.",     1000000000.0,            kDimensionless,      "Giga prefix"},  // 5
    {"K",      1.0,                     kTemperature,        "Kelvin degree"},  // 6
    {"M.",     1000000.0,               kDimensionless,      "Mega prefix"},  // 7
    {"R",      0.5555555555555556,      kTemperature,        "Rankine degree"},  // 8
    {"T.",     1000000000000.0,         kDimensionless,      "Tera prefix"},  // 9
    {"acre",   4046.8564224000006,      kArea,               "Acre"},  // 10
    {"amu",    1.6605401999999996e-27,  kMass,               "Atomic mass unit"},  // 11
    {"ang",    1e-10,                   kLength,             "Angstrom unit"},  // 12
    {"arcmin", 0.0002908882086657216,   kAngle,              "Minute of angle"},  // 13
    {"arcsec", 4.84813681109536e-06,    kAngle,              "Second of angle"},  // 14
    {"atm",    101325.0,                kPressure,           "Atmosphere"},  // 15
    {"au",     149597870699.99997,      kLength,             "Astronomical unit"},  // 16
    {"bar",    100000.0,                kPressure,           "Bar"},  // 17
    {"bbl",    0.158987294928,          kVolume,             "API barrel (petroleum)"},  // 18
    {"bell",   1800.0,                  kTime,               "Bell (nautical)"},  // 19
    {"boe",    6119000000.0,            kEnergy,             "Barrels oil equivalent"},  // 20
    {"bolt",   36.576,                  kLength,             "Bolt (cloth)"},  // 21
    {"bpd",    1.8401307283333336e-06,  kVolumeFlow,         "Barrels API per day"},  // 22
    {"brl",    0.119240471196,          kVolume,             "US barrel (wine, beer)"},  // 23
    {"btu",    1055.0558526200002,      kEnergy,             "British Thermal Unit (IT)"},  // 24
    {"btuc",   1054.615,                kEnergy,             "BTU, Measurement Canada"},  // 25
    {"c.",     0.01,                    kDimensionless,      "Centi prefix"},  // 26
    {"cal",    4.1868,                  kEnergy,             "Calorie (IT)"},  // 27
    // 205 mg (NIST SP 811, Appendix B).
    {"carat",  2.05e-4,                 kMass,               "Carat(1877)"},  // 28
    {"caratm", 0.0002,                  kMass,               "Carat(metric)"},  // 29
    {"centry", 3155692597.47,           kTime,               "Century"},  // 30
    {"cfm",    0.0004719474432000011,   kVolumeFlow,         "Cubic feet per minute"},  // 31
    {"cm",     0.01,                    kLength,             "Centimeter"},  // 32
    {"cmill",  5.067074790974978e-10,   kArea,               "Circular mil"},  // 33
    {"cord",   3.624556363776,          kVolume,             "Cord (wood)"},  // 34
    {"cp",     0.001,                   kAbsoluteViscosity,  "Centipoise"},  // 35
    {"cstk",   1e-06,                   kKinematicViscosity, "Centistoke"},  // 36
    {"cubit",  0.4572,                  kLength,             "Cubit"},  // 37
    {"cup",    0.00023658819999999997,  kVolume,             "Cup"},  // 38
    {"d.",     0.1,                     kDimensionless,      "Deci prefix"},  // 39
    {"da.",    10.0,                    kDimensionless,      "Deka prefix"},  // 40
    {"dam",    10.0,                    kLength,             "Dekameter"},  // 41
    {"day",    86399.99999999999,       kTime,               "Day"},  // 42
    {"decade", 315569259.747,           kTime,               "Decade"},  // 43
    {"deg",    0.017453292519943295,    kAngle,              "Angular degree"},  // 44
    {"dek",    1000.0,                  kVolume,             "Cubic dekameter (1000 m3)"},  // 45
    {"dm",     0.1,                     kLength,             "Decimeter"},  // 46
    {"drachm", 3.5516310000000002e-06,  kVolume,             "Drachm"},  // 47
    {"dram",   3.696691e-06,            kVolume,             "US fluid dram"},  // 48
    {"dyne",   1e-05,                   kForce,              "Dyne"},  // 49
    {"ell",    1.143,                   kLength,             "English ell"},  // 50
    {"eon",    3.15569259747e+16,       kTime,               "Billion years"},  // 51
    {"erg",    1e-07,                   kEnergy,             "Erg"},  // 52
    {"fathom", 1.8288,                  kLength,             "Fathom"},  // 53
    {"firkin", 0.04091481,              kVolume,             "Firkin"},  // 54
    {"floz",   2.9573531e-05,           kVolume,             "US Fluid ounce"},  // 55
    {"fortnt", 1209599.9999999998,      kTime,               "Fortnight"},  // 56
    {"fps",    0.3048,                  kVelocity,           "Feet per second"},  // 57
    {"frac",   1.0,                     kDimensionless,      "Decimal fraction"},  // 58
    {"ft",     0.3048,                  kLength,             "Foot"},  // 59
    {"ftwc",   2986.1145956453197,      kPressure,           "Foot of water column @60F"},  // 60
    {"furlng", 201.16799999999998,      kLength,             "Furlong"},  // 61
    {"g",      9.806650000000001,       kAcceleration,       "Standard gravity"},  // 62
    {"gal",    0.0037854117840000006,   kVolume,             "US gallon"},  // 63
    {"gf",     0.009806650000000002,    kForce,              "Gram force"},  // 64
    {"gm",     0.001,                   kMass,               "Gram"},  // 65
    {"gmole",  0.001,                   kQuantity,           "Gram mole"},  // 66
    {"gpm",    6.309019639999999e-05,   kVolumeFlow,         "US Gallon per minute"},  // 67
    {"grad",   0.015707963267948967,    kAngle,              "Angular grads"},  // 68
    {"grain",  6.479891000000001e-05,   kMass,               "Grain (bullets)"},  // 69
    {"h.",     100.0,                   kDimensionless,      "Hecto prefix"},  // 70
    {"hectr",  10000.0,                 kArea,               "Hectare"},  // 71
    {"hhd",    0.23848094239200004,     kVolume,             "Hogshead"},  // 72
    {"hp",     745.6998715822702,       kPower,              "Mechanical horsepower, 550ft*lbf/s"},  // 73
    {"hpe",    746.0,                   kPower,              "Electric horsepower"},  // 74
    {"hr",     3600.0,                  kTime,               "Hour"},  // 75
    {"hz",     6.283185307179586,       kAngularVelocity,    "Hertz"},  // 76
    {"ibrl",   0.16365924,              kVolume,             "Imperial barrel"},  // 77
    {"igal",   0.004546090000000001,    kVolume,             "Imperial gallon"},  // 78
    {"in",     0.0254,                  kLength,             "Inch"},  // 79
    {"inh2o",  249.08232907100003,      kPressure,           "Inch of water column @39.167F"},  // 80
    {"inhg",   3376.8510251061452,      kPressure,           "Inch of Mercury column @60F"},  // 81
    {"inw",    248.64101118826997,      kPressure,           "Inch of water column @68F"},  // 82
    {"inwc",   248.8428829704433,       kPressure,           "Inch of water column @60F"},  // 83
    {"ipint",  0.0005682612499999999,   kVolume,             "Imperial pint"},  // 84
    {"iqt",    0.0011365225000000002,   kVolume,             "Imperial quart"},  // 85
    {"j",      1.0,                     kEnergy,             "Joule"},  // 86
    {"k.",     1000.0,                  kDimensionless,      "Kilo prefix"},  // 87
    {"kcal",   4186.8,                  kEnergy,             "Kilocalorie (IT)"},  // 88
    {"kg",     1.0,                     kMass,               "Kilogram"},  // 89
    {"kgf",    9.806650000000001,       kForce,              "Kilogram force"},  // 90
    {"kj",     1000.0,                  kEnergy,             "Kilojoule"},  // 91
    {"km",     1000.0,                  kLength,             "Kilometer"},  // 92
    {"kmole",  1.0,                     kQuantity,           "Kilogram mole"},  // 93
    // One nautical mile (1852 m) per hour (NIST SP 811, Appendix B).
    {"knot",   1852.0 / 3600.0,         kVelocity,           "Knot (nautical)"},  // 94
    {"kpa",    1000.0,                  kPressure,           "Kilopascal"},  // 95
    {"kph",    0.27777777777777785,     kVelocity,           "Kilometer per hour"},  // 96
    {"ksi",    6894757.293168361,       kPressure,           "1000s of psi"},  // 97
    {"kw",     1000.0,                  kPower,              "Kilowatt"},  // 98
    {"kwh",    3600000.0,               kEnergy,             "Kilowatt hour"},  // 99
    {"l",      0.001,                   kVolume,             "Liter"},  // 100
    {"last",   2.909414,                kVolume,             "Last"},  // 101
    {"lbf",    4.448221615260501,       kForce,              "Pound force"},  // 102
    {"lbm",    0.4535923700000001,      kMass,               "Pound mass"},  // 103
    {"lbmole", 0.4535923700000001,      kQuantity,           "Pound mole"},  // 104
    {"league", 5556.0,                  kLength,             "Int'l nautical league"},  // 105
    {"link",   0.20116799999999996,     kLength,             "Surveyers' link"},  // 106
    {"ly",     9460885884991028.0,      kLength,             "Light year"},  // 107
    {"m",      1.0,                     kLength,             "Meter"},  // 108
    {"m.",     0.001,                   kDimensionless,      "Milli prefix"},  // 109
    {"mbar",   100.0,                   kPressure,           "Millibar"},  // 110
    {"mbtu",   1055055.85262,           kEnergy,             "Thousand British Thermal Unit (IT)"},  // 111
    {"mcf",    28.316846591999997,      kVolume,             "Thousand cubic feet (nat gas)"},  // 112
    // 4.184e9 J per ton of TNT by definition (NIST SP 811, Appendix B).
    {"megton", 4.184e15,                kEnergy,             "Megaton of TNT"},  // 113
    {"micron", 1e-06,                   kLength,             "Micron"},  // 114
    {"mil",    2.54e-05,                kLength,             "Mil"},  // 115
    {"mile",   1609.3439999999998,      kLength,             "Mile"},  // 116
    {"min",    60.0,                    kTime,               "Minute"},  // 117
    {"mj",     1000000.0,               kEnergy,             "Megajoule"},  // 118
    {"mm",     0.001,                   kLength,             "Millimeter"},  // 119
    {"mmbtu",  1055055852.62,           kEnergy,             "Million British Therml Unit (IT)"},  // 120
    {"mmcf",   28316.846591999994,      kVolume,             "Million cubic feet (nat gas)"},  // 121
    {"mmw",    9.7890161885146,         kPressure,           "Millimeter water column @20C"},  // 122
    {"mmwc",   9.796963896474132,       kPressure,           "Millimeter water column @15.55C"},  // 123
    {"month",  2629743.831225,          kTime,               "Nominal month (1/12 year)"},  // 124
    {"mpa",    1000000.0,               kPressure,           "Megapascal"},  // 125
    {"mph",    0.44704,                 kVelocity,           "Mile per hour"},  // 126
    {"msec",   0.001,                   kTime,               "Millisecond"},  // 127
    {"n",      1.0,                     kForce,              "Newton"},  // 128
    {"n.",     1e-09,                   kDimensionless,      "Nano prefix"},  // 129
    {"nmi",    1852.0,                  kLength,             "Int'l nautical mile"},  // 130
    {"null",   1.0,                     kDimensionless,      "Null unit"},  // 131
    {"ozf",    0.278013850953781,       kForce,              "Ounce force"},  // 132
    {"ozm",    0.028349523125,          kMass,               "Ounce mass"},  // 133
    {"p.",     1e-12,                   kDimensionless,      "Pico prefix"},  // 134
    {"pa",     1.0,                     kPressure,           "Pascal"},  // 135
    {"pace",   0.7619999999999999,      kLength,             "Pace"},  // 136
    {"parsec", 3.0856779999999996e+16,  kLength,             "Parsec"},  // 137
    {"pct",    0.01,                    kDimensionless,      "Percent"},  // 138
    {"pdl",    0.13825490000000001,     kForce,              "Poundal"},  // 139
    {"peck",   0.008809767,             kVolume,             "Peck"},  // 140
    {"pica",   0.004217517642175177,    kLength,             "Printer's Pica"},  // 141
    {"pint",   0.00047317647300000007,  kVolume,             "US pint"},  // 142
    {"point",  0.00035145980351459805,  kLength,             "Printer's Point"},  // 143
    {"poise",  0.1,                     kAbsoluteViscosity,  "Poise"},  // 144
    {"pottle", 0.00227298,              kVolume,             "Pottle"},  // 145
    {"ppm",    1e-06,                   kDimensionless,      "Parts per million"},  // 146
    {"psi",    6894.757293168361,       kPressure,           "Pounds per square inch"},  // 147
    {"pulse",  1.0,                     kDimensionless,      "Pulse (K factor)"},  // 148
    {"qt",     0.000946352946,          kVolume,             "US quart"},  // 149
    {"radian", 1.0,                     kAngle,              "Radian"},  // 150
    {"rdg",    1.225412448,             kMassDensity,        "Gas relative density"},  // 151
    {"rdl",    999.016,                 kMassDensity,        "Liquid relative dens"},  // 152
    {"rev",    6.283185307179586,       kAngle,              "Revolutions"},  // 153
    {"rod",    5.0292,                  kLength,             "Rod"},  // 154
    {"rpm",    0.10471975511965977,     kAngularVelocity,    "Revolution per minute"},  // 155
    {"rton",   2.8316846591999996,      kVolume,             "Registry ton (ships)"},  // 156
    {"s",      1.0,                     kTime,               "Ephemeris second"},  // 157
    {"scrupl", 0.001295978,             kMass,               "Scruple"},  // 158
    {"sec",    1.0,                     kTime,               "Ephemeris second"},  // 159
    {"slug",   14.5939,                 kMass,               "Slug"},  // 160
    {"stk",    0.0001,                  kKinematicViscosity, "Stoke"},  // 161
    {"stone",  6.350293180000001,       kMass,               "Stone (UK)"},  // 162
    {"tblsp",  1.478676e-05,            kVolume,             "Tablespoon"},  // 163
    {"therm",  105505999.99999999,      kEnergy,             "Therm (IT)"},  // 164
    {"ton",    907.1847399999999,       kMass,               "Short ton (mass)"},  // 165
    {"tonice", 303856128.0,             kEnergy,             "Ton ice (HVAC)"},  // 166
    {"tonne",  1000.0,                  kMass,               "Metric ton"},  // 167
    {"tonref", 3516.853333333001,       kPower,              "Refrigeration ton (HVAC)"},  // 168
    {"torr",   133.32236842105303,      kPressure,           "Millimeter mercury @0C"},  // 169
    {"tun",    0.9539237695680001,      kVolume,             "Tun"},  // 170
    {"u.",     1e-06,                   kDimensionless,      "Micro prefix"},  // 171
    {"watch",  14400.0,                 kTime,               "Watch (nautical)"},  // 172
    {"watt",   1.0,                     kPower,              "Watt"},  // 173
    {"week",   604800.0,                kTime,               "Week"},  // 174
    {"yard",   0.9143999999999999,      kLength,             "Yard"},  // 175
    {"year",   31556925.9747,           kTime,               "Tropical year"},  // 176
}};

constexpr std::array<UnitHelpGroup, 20> kHelpGroups{{
    {"------Mass -----------------", kMass},
    {"------Length ---------------", kLength},
    {"------Time -----------------", kTime},
    {"------Temperature ----------", kTemperature},
    {"------Pressure -------------", kPressure},
    {"------Quantity of matter ---", kQuantity},
    {"------Mass density ---------", kMassDensity},
    {"------Angle ----------------", kAngle},
    {"------Area -----------------", kArea},
    {"------Volume ---------------", kVolume},
    {"------Velocity -------------", kVelocity},
    {"------Acceleration ---------", kAcceleration},
    {"------Volume flowrate ------", kVolumeFlow},
    {"------Force ----------------", kForce},
    {"------Energy ---------------", kEnergy},
    {"------Power ----------------", kPower},
    {"------Angular velocity -----", kAngularVelocity},
    {"------Absolute viscosity ---", kAbsoluteViscosity},
    {"------Kinematic viscosity --", kKinematicViscosity},
    {"------Dimensionless --------", kDimensionless},
}};

}  // namespace

std::span<const UnitEntry> UnitCatalogue() { return kCatalogue; }
std::span<const UnitHelpGroup> UnitHelpGroups() { return kHelpGroups; }

}  // namespace qv4
