#include "gas/heating.h"

#include <array>

#include "gas/water.h"
#include "gas/zmethods.h"

namespace qv4 {
namespace {

// Set 1 with R = 8.31451 J/(mol K), set 2 with R = 8.314472 J/(mol K).
constexpr int kSO2 = kComponentCount;  // the row after the 29 components
constexpr std::array<CpCoefficients, kCombustionCpRows> kCombustionCp = {{
    {4.1947, 0.003639, 1.49e-05, 4.1941264, 0.0035829459, 1.7683615e-05},     // C1
    {3.502, 6e-05, 0, 3.5018867, 3.0159e-05, 5.114154e-07},                   // N2
    {4.324, 0.0058, -6.5e-06, 4.3257999, 0.005775789, -5.0862361e-06},        // CO2
    {5.9569, 0.01377, 1.69e-05, 5.9588285, 0.013666173, 1.720157e-05},        // C2
    {8.2671, 0.02286, 1.9e-05, 8.2430809, 0.022646107, 1.7833036e-05},        // C3
    {0, 0, 0, 4.0280005, 0.0003961628, 2.7421031e-06},                        // H2O
    {4.07, 0.00118, 2.8e-06, 4.070779, 0.0011492711, 4.4823055e-06},          // H2S
    {3.433, 0.00155, -7.4e-06, 3.4414503, 0.0012605524, -8.0754203e-06},      // H2
    {3.503, 9e-05, 9e-07, 3.5025979, 5.82673e-05, 8.532127e-07},              // CO
    {3.52, 0.00044, 2.8e-06, 3.5204293, 0.0004298729, 3.0912462e-06},         // O2
    {10.824, 0.03153, 8.2e-06, 10.816997, 0.031772296, 1.8766995e-05},        // iC4
    {11.109, 0.02875, 1.82e-05, 11.098833, 0.029157568, 2.6782236e-05},       // nC4
    {13.412, 0.0354, 1.4e-05, 13.265907, 0.04143874, -4.4459765e-06},         // iC5
    {13.587, 0.03288, 2.98e-05, 13.538312, 0.034918867, 4.1104032e-05},       // nC5
    {16.134, 0.03986, 3.6e-05, 16.074515, 0.041796531, 4.2874098e-05},        // nC6
    {18.642, 0.04786, 3.84e-05, 18.599209, 0.049327971, 5.4926515e-05},       // nC7
    {21.192, 0.0548, 4.3e-05, 21.126529, 0.056814897, 6.0892399e-05},         // nC8
    {23.73, 0.06172, 4.76e-05, 23.636315, 0.065464046, 5.4537358e-05},        // nC9
    {26.28, 0.06869, 5.25e-05, 26.169574, 0.072744358, 6.1670707e-05},        // nC10
    {2.5, 0, 0, 2.5, 0, 0},                                                   // He
    {2.5, 0, 0, 2.5, 0, 0},                                                   // Ar
    {2.5, 0, 0, 13.398744, 4.6778608, -4.059373},                             // neoC5
    {2.5, 0, 0, 15.84472, 5.0803547, -0.77281151},                            // iC6
    {2.5, 0, 0, 15.611551, 5.0577659, -1.3116714},                            // m3C5
    {2.5, 0, 0, 15.802824, 4.9870558, -0.56395253},                           // neoC6
    {2.5, 0, 0, 15.40967, 5.5015149, -3.3122194},                             // biIsP
    {2.5, 0, 0, 4.878297, 1.0614347, 1.6505491},                              // C2H4
    {2.5, 0, 0, 7.2729431, 1.8208854, 1.2021714},                             // C3H6
    {2.5, 0, 0, 5.117791, 0.65306439, 2.1588056},                             // CH3OH
    {4.707, 0.00439, 9e-07, 4.6867423, 0.0043239642, 3.957661e-07},           // SO2
}};
constexpr double kLiquidWaterCp = 75.29;  // J/(mol K)
constexpr double kRSet2 = 8.314472;       // J/(mol K)

// Used exactly as listed, with +1 in the fuel column of the incombustibles and of H2S.
constexpr std::array<Stoichiometry, kComponentCount> kCombustion = {{
    {-1, -2, 2, 1, 0},         // C1
    {1, 0, 0, 0, 0},           // N2
    {1, 0, 0, 0, 0},           // CO2
    {-1, -3.5, 3, 2, 0},       // C2
    {-1, -5, 4, 3, 0},         // C3
    {1, 0, 0, 0, 0},           // H2O
    {1, -1.5, 1, 0, 1},        // H2S
    {-1, -0.5, 1, 0, 0},       // H2
    {-1, -0.5, 0, 1, 0},       // CO
    {1, 0, 0, 0, 0},           // O2
    {-1, -6.5, 5, 4, 0},       // iC4
    {-1, -6.5, 5, 4, 0},       // nC4
    {-1, -8, 6, 5, 0},         // iC5
    {-1, -8, 6, 5, 0},         // nC5
    {-1, -9.5, 7, 6, 0},       // nC6
    {-1, -11, 8, 7, 0},        // nC7
    {-1, -12.5, 9, 8, 0},      // nC8
    {-1, -14, 10, 9, 0},       // nC9
    {-1, -15.5, 11, 10, 0},    // nC10
    {1, 0, 0, 0, 0},           // He
    {1, 0, 0, 0, 0},           // Ar
    {-1, -8, 6, 5, 0},         // neoC5
    {-1, -9.5, 7, 6, 0},       // iC6
    {-1, -9.5, 7, 6, 0},       // m3C5
    {-1, -9.5, 7, 6, 0},       // neoC6
    {-1, -9.5, 7, 6, 0},       // biIsP
    {-1, -3, 2, 2, 0},         // C2H4
    {-1, -4.5, 3, 3, 0},       // C3H6
    {-1, -1.5, 2, 1, 0},       // CH3OH
}};

}  // namespace

double HeatTableTemperature(GasDataSource source) {
  switch (source) {
    case GasDataSource::GPAcurrentUS:
    case GasDataSource::GPA_2003US:
    case GasDataSource::GPA_1992: return kT60F;
    case GasDataSource::GPAcurrentSI:
    case GasDataSource::GPA_2003SI:
    // The ISO 6976 mass column is the standard's 15 C table (its title says so); taking it
    // as given at 25 C would overstate HN25 by about 0.1 %.
    case GasDataSource::ISO_6976: return 288.15;
    default: return kT25C;
  }
}

IdealHeatingValues HeatingValueSums(const PresentFlags& present, const Slate& x,
                                    GasDataSource source, HMethod method) {
  IdealHeatingValues result;
  const bool molar = HeatingColumnIsMolar(source);
  double h_dry = 0.0, h_all = 0.0, mr = 0.0;
  for (int i = 0; i < kComponentCount; ++i) {
    if (!present[i]) continue;
    const auto data = SourceData(source, static_cast<Component>(i));
    if (!data) return result;
    const double h = molar ? data->heating_value : data->heating_value * data->molar_mass;
    mr += x[i] * data->molar_mass;
    h_all += x[i] * h;
    if (i != Index(Component::H2O)) h_dry += x[i] * h;
  }
  result.hm = mr > 0.0 ? h_all / mr * 1e6 : 0.0;
  if (h_dry == 0.0) return result;
  const double t_table = HeatTableTemperature(source);
  result.hn25 = t_table == kT25C ? h_dry * 1e6 : HeatingValueAtT(h_dry * 1e6, kT25C, t_table, method, x);
  return result;
}

const Stoichiometry& CombustionOf(Component c) { return kCombustion.at(static_cast<std::size_t>(c)); }

const CpCoefficients& CombustionCp(int row) { return kCombustionCp.at(static_cast<std::size_t>(row)); }

double HeatingValueAtT(double hn, double t2, double t1, HMethod method, const Slate& x) {
  if (hn == 0.0 || method == HMethod::GrossHmethod) return hn;
  const bool set2 = method == HMethod::AGA509method;
  const double r = set2 ? kRSet2 : kRGasMolar;
  const double c1 = t1 - 273.15, c2 = t2 - 273.15;
  const double i1 = r * (t2 - t1);
  const double i2 = r * (c2 * c2 - c1 * c1) / 2.0;
  const double i3 = r * (c2 * c2 * c2 - c1 * c1 * c1) / 3.0;
  auto delta_h = [&](int k) {  // MJ/kmol
    const CpCoefficients& c = kCombustionCp[k];
    return set2 ? 0.001 * (c.a2 * i1 + c.b2 * i2 + c.c2 * i3)
                : 0.001 * (c.a1 * i1 + c.b1 * i2 + c.c1 * i3);
  };
  const double dh_o2 = delta_h(Index(Component::O2));
  const double dh_co2 = delta_h(Index(Component::CO2));
  const double dh_so2 = delta_h(kSO2);
  const double dh_water = 0.001 * kLiquidWaterCp * (t2 - t1);
  double correction = 0.0;
  for (int i = 0; i < kComponentCount; ++i) {
    if (x[i] == 0.0) continue;
    const Stoichiometry& s = kCombustion[i];
    correction += x[i] * (s.fuel * delta_h(i) + s.o2 * dh_o2 + s.h2o * dh_water +
                          s.co2 * dh_co2 + s.so2 * dh_so2);
  }
  return (hn * 1e-6 - correction) * 1e6;
}

HeatValues HeatByMethod(HMethod method, double hm_table, double hn25, double thc, double mr,
                        double db, const Slate& x) {
  HeatValues v;
  if (method == HMethod::AGA5method) {
    v.hm = hm_table;
    v.hn = mr * hm_table;
    v.hv = mr * db * hm_table;
    return v;
  }
  v.hn = HeatingValueAtT(hn25, thc, kT25C, method, x);
  v.hm = mr > 0.0 ? v.hn / mr : 0.0;
  v.hv = v.hn * db;
  return v;
}

void SaturateWithWater(PresentFlags& present, Slate& normalised, double& pvw, double thc,
                       double p, const Slate& raw) {
  const int water = Index(Component::H2O);
  double sum = 0.0;
  for (int i = 0; i < kComponentCount; ++i) {
    present[i] = raw[i] > 0.0;
    normalised[i] = present[i] ? raw[i] : 0.0;
    if (present[i]) sum += raw[i];
  }
  pvw = WaterSaturationPressure(thc);
  double w = p > 0.0 ? pvw / p : 0.0;
  if (w > 1.0) w = 1.0;  // below the saturation pressure the gas is all vapour
  const double dry = sum - normalised[water];
  normalised[water] = w;
  present[water] = w > 0.0;
  for (int i = 0; i < kComponentCount; ++i) {
    if (i == water) continue;
    normalised[i] = dry > 0.0 ? normalised[i] * (1.0 - w) / dry : 0.0;
  }
}

double WaterVaporisationEnthalpy(double thc) {
  return thc < 288.15 ? 45.074 - 0.0427333 * (thc - 273.15) : 44.433 - 0.0417 * (thc - 288.15);
}

void UpdateHeatExtras(HeatBlock& heat, const Slate& x, double thc, double hc, double gr,
                      double hv) {
  auto xi = [&](Component c) { return x[Index(c)]; };
  At(heat, PropTag::Hvn) = 0.0;
  At(heat, PropTag::WI) = gr > 0.0 ? hv / gr : 0.0;
  const double mon1 = -406.14 + 508.04 * hc - 173.55 * hc * hc + 20.17 * hc * hc * hc;
  const double mon2 = 137.78 * xi(Component::C1) + 29.948 * xi(Component::C2) -
                      18.193 * xi(Component::C3) -
                      167.062 * (xi(Component::nC4) + xi(Component::iC4)) +
                      181.233 * xi(Component::CO2) + 26.994 * xi(Component::N2);
  At(heat, PropTag::Mon1) = mon1;
  At(heat, PropTag::Mon2) = mon2;
  At(heat, PropTag::Meth1) = 1.624 * mon1 - 119.1;
  At(heat, PropTag::Meth2) = 1.624 * mon2 - 119.1;
  At(heat, PropTag::vH2O) = WaterVaporisationEnthalpy(thc);
  At(heat, PropTag::dH2O) = 0.07529 * (thc - kT25C);
}

}  // namespace qv4
