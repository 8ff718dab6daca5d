#include "gas/gross.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/published_table.h"

#include "values/internal_error.h"

namespace qv4 {
namespace {

double Sum(const Slate& s) {
  double sum = 0.0;
  for (double x : s) sum += x;
  return sum;
}

TEST(Estimate, GravityCorrelationExample) {
  // GCN with gr 0.6 and no CO2 or N2: C1 = 1.63289 - 1.1458 * 0.6 before normalisation.
  const EstimateInputs in{ZMethod::SgergGCN, 0.6, 0.0, 0.0, 0.0};
  EXPECT_NEAR(Estimate(EstimateSpecies::C1, in), 0.94541, 1e-12);
  Slate slate;
  EstimateSlate(slate, 0.0, 0.0, 0.6, 0.0, ZMethod::SgergGCN);
  double raw = 0.0;
  for (EstimateSpecies k : {EstimateSpecies::C1, EstimateSpecies::C2, EstimateSpecies::C3, EstimateSpecies::nC4,
                            EstimateSpecies::iC4, EstimateSpecies::C5, EstimateSpecies::C6plus})
    raw += std::fabs(Estimate(k, in));
  EXPECT_NEAR(slate[Index(Component::C1)], 0.94541 / raw, 1e-15);
  EXPECT_NEAR(Sum(slate), 1.0, 1e-15);
}

// Every coefficient of the correlations as on the data sheet, read through the estimate
// of each quantity from inputs that give every term a weight of its own.
TEST(Estimate, EveryCoefficientAsOnTheDataSheet) {
  const testing::PublishedTable sheet(std::string(QV4_SOURCE_DIR) + "/tests/gas/data/composition_estimate.csv");
  constexpr double gr = 0.65, hs = 38.5e6, xCO2 = 0.02, xN2 = 0.01;
  const double h = hs / 37258.945808;  // Btu/ft3
  const char* const species[] = {"N2", "C1", "C2", "C3", "nC4", "iC4", "C5", "C6+"};
  struct Variant {
    ZMethod method;
    const char* table;
    double terms[4];  // what c1 ... c4 multiply
  };
  const Variant variants[] = {{ZMethod::SgergGCN, "GCN", {gr, xCO2, xN2, 0}},
                              {ZMethod::SgergHCN, "HCN", {h, xCO2, xN2, 0}},
                              {ZMethod::SgergGHC, "GHC", {gr, h, xCO2, 0}},
                              {ZMethod::SgergGHN, "GHC", {gr, h, xCO2, xN2}}};
  for (const Variant& v : variants) {
    for (int k = 0; k < 8; ++k) {
      const std::string row = std::string(v.table) + " " + species[k];
      auto c = [&](int i) {
        const auto figure = sheet.Figure(row, "c" + std::to_string(i));
        return figure ? figure->value : 0.0;  // a quantity the table does not estimate
      };
      double expected = c(0);
      for (int i = 1; i <= 4; ++i) expected += c(i) * v.terms[i - 1];
      EXPECT_NEAR(Estimate(static_cast<EstimateSpecies>(k), {v.method, gr, hs, xCO2, xN2}), expected, 1e-14) << row;
    }
  }
}

TEST(Estimate, NormalisedSlateHoldsAbsoluteValues) {
  // A very low gravity drives the heavy-end estimates negative.
  const EstimateInputs in{ZMethod::SgergGCN, 0.4, 0.0, 0.01, 0.02};
  ASSERT_LT(Estimate(EstimateSpecies::C2, in), 0.0);
  Slate slate;
  EstimateSlate(slate, 0.02, 0.01, 0.4, 0.0, ZMethod::SgergGCN);
  for (double x : slate) EXPECT_GE(x, 0.0);
  EXPECT_NEAR(Sum(slate), 1.0, 1e-15);
  const double c2 = std::fabs(Estimate(EstimateSpecies::C2, in));
  const double c1 = Estimate(EstimateSpecies::C1, in);
  EXPECT_NEAR(slate[Index(Component::C2)] / slate[Index(Component::C1)], c2 / c1, 1e-14);
}

TEST(Estimate, PentanesSplitEquallyAndHeavyEndsByFixedShares) {
  for (ZMethod variant : {ZMethod::SgergGCN, ZMethod::SgergHCN, ZMethod::SgergGHC, ZMethod::SgergGHN}) {
    Slate slate;
    EstimateSlate(slate, 0.01, 0.02, 0.65, 38.5e6, variant);
    EXPECT_EQ(slate[Index(Component::nC5)], slate[Index(Component::iC5)]);
    EXPECT_NEAR(slate[Index(Component::nC7)] / slate[Index(Component::nC6)], 0.12 / 0.85, 1e-14);
    EXPECT_NEAR(Sum(slate), 1.0, 1e-15);
  }
}

TEST(Estimate, VariantsUseTheirInputs) {
  Slate ghn, ghc;
  EstimateSlate(ghn, 0.01, 0.05, 0.65, 38.5e6, ZMethod::SgergGHN);  // CO2 is taken as 0
  EXPECT_EQ(ghn[Index(Component::CO2)], 0.0);
  EstimateSlate(ghc, 0.5, 0.02, 0.65, 38.5e6, ZMethod::SgergGHC);  // N2 is estimated
  const EstimateInputs in{ZMethod::SgergGHC, 0.65, 38.5e6, 0.02, 0.0};
  EXPECT_NEAR(ghc[Index(Component::N2)] / ghc[Index(Component::CO2)],
              std::fabs(Estimate(EstimateSpecies::N2, in)) / 0.02, 1e-12);
}

TEST(Estimate, OtherMethodsAreInternalErrors) {
  Slate slate;
  for (ZMethod m : {ZMethod::GergDetailed, ZMethod::IdealGasLaw}) {
    try {
      EstimateSlate(slate, 0.0, 0.0, 0.6, 0.0, m);
      ADD_FAILURE();
    } catch (const InternalError& e) {
      EXPECT_EQ(e.text(), "GAS1.Estimate() invalid method");
      EXPECT_EQ(e.number(), 2);
    }
  }
}

}  // namespace
}  // namespace qv4
