// Every coefficient of the compiled GERG-2008 tables against the published tables,
// transcribed digit for digit into tests/gas/data/gerg2008: a figure in the program is
// the double of the published decimal, so each must be equal, not near. The check
// values of the equation test the sums; a last digit of one coefficient moves them by
// less than their printed digits, which only this comparison notices.
#include "gas/gerg2008_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/published_table.h"

namespace qv4::testing {
namespace {

using namespace qv4::gerg;

PublishedTable Gerg(const char* name) {
  return PublishedTable(std::string(QV4_SOURCE_DIR) + "/tests/gas/data/gerg2008/" + name);
}

class GergTables : public ::testing::Test {
protected:
  // The species index of a component named in the tables.
  static int Species(const std::string& name) {
    for (int i = 0; i < kGergSpecies; ++i)
      if (name == kGergPureFluids[i].name) return i;
    ADD_FAILURE() << "no species " << name;
    return 0;
  }
  static double Number(const PublishedTable& t, const std::vector<std::string>& row, const char* column) {
    return std::stod(row[static_cast<std::size_t>(t.Column(column))]);
  }
  static int Integer(const PublishedTable& t, const std::vector<std::string>& row, const char* column) {
    return static_cast<int>(Number(t, row, column));
  }
};

TEST_F(GergTables, PureComponents) {
  const PublishedTable table = Gerg("pure_fluids.csv");
  ASSERT_EQ(table.Rows().size(), static_cast<std::size_t>(kGergSpecies));
  for (const auto& row : table.Rows()) {
    const GergPureFluid& f = kGergPureFluids[Species(row[0])];
    EXPECT_EQ(f.Tc, Number(table, row, "Tc_K")) << row[0];
    EXPECT_EQ(f.rhoc, Number(table, row, "rhoc_mol_per_dm3")) << row[0];
    EXPECT_EQ(f.M, Number(table, row, "M_g_per_mol")) << row[0];
    EXPECT_EQ(f.polyTerms, Integer(table, row, "n_polynomial_terms")) << row[0];
    EXPECT_EQ(f.expTerms, Integer(table, row, "n_exponential_terms")) << row[0];
  }
}

TEST_F(GergTables, PureComponentTerms) {
  const PublishedTable table = Gerg("pure_fluid_terms.csv");
  ASSERT_EQ(table.Rows().size(), static_cast<std::size_t>(kGergPureTermCount));
  for (const auto& row : table.Rows()) {
    const GergPureFluid& f = kGergPureFluids[Species(row[0])];
    const int k = Integer(table, row, "k");
    ASSERT_LE(k, f.polyTerms + f.expTerms) << row[0];
    const GergPureTerm& term = kGergPureTerms[f.firstTerm + k - 1];
    SCOPED_TRACE(row[0] + " k = " + std::to_string(k));
    EXPECT_EQ(term.n, Number(table, row, "n"));
    EXPECT_EQ(term.d, Integer(table, row, "d"));
    EXPECT_EQ(term.t, Number(table, row, "t"));
    EXPECT_EQ(term.c, Integer(table, row, "c"));
    EXPECT_EQ(k > f.polyTerms, row[static_cast<std::size_t>(table.Column("kind"))] == "exponential");
  }
}

// A pair is held with the lower species index first; a pair published the other way
// round holds 1/beta (the gammas are symmetric).
TEST_F(GergTables, ReducingParameters) {
  const PublishedTable table = Gerg("binary_reducing.csv");
  ASSERT_EQ(table.Rows().size(), static_cast<std::size_t>(kGergPairCount));
  for (const auto& row : table.Rows()) {
    const int a = Species(row[0]), b = Species(row[1]);
    const GergReducing* pair = std::find_if(std::begin(kGergReducing), std::end(kGergReducing),
                                            [&](const GergReducing& r) { return r.i == std::min(a, b) && r.j == std::max(a, b); });
    ASSERT_NE(pair, std::end(kGergReducing)) << row[0] << " " << row[1];
    SCOPED_TRACE(row[0] + " " + row[1]);
    const double betaV = Number(table, row, "beta_v"), betaT = Number(table, row, "beta_T");
    EXPECT_EQ(pair->betaV, a < b ? betaV : 1.0 / betaV);
    EXPECT_EQ(pair->betaT, a < b ? betaT : 1.0 / betaT);
    EXPECT_EQ(pair->gammaV, Number(table, row, "gamma_v"));
    EXPECT_EQ(pair->gammaT, Number(table, row, "gamma_T"));
  }
}

TEST_F(GergTables, DepartureFunctions) {
  const PublishedTable pairs = Gerg("departure_pairs.csv");
  ASSERT_EQ(pairs.Rows().size(), static_cast<std::size_t>(kGergDeparturePairCount));
  for (const auto& row : pairs.Rows()) {
    const int a = Species(row[0]), b = Species(row[1]);
    const GergDeparturePair* pair =
        std::find_if(std::begin(kGergDeparturePairs), std::end(kGergDeparturePairs),
                     [&](const GergDeparturePair& p) { return p.i == std::min(a, b) && p.j == std::max(a, b); });
    ASSERT_NE(pair, std::end(kGergDeparturePairs)) << row[0] << " " << row[1];
    EXPECT_EQ(pair->function, Integer(pairs, row, "function")) << row[0] << " " << row[1];
    EXPECT_EQ(pair->F, Number(pairs, row, "F_ij")) << row[0] << " " << row[1];
  }

  const PublishedTable terms = Gerg("departure_terms.csv");
  ASSERT_EQ(terms.Rows().size(), static_cast<std::size_t>(kGergDepartureTermCount));
  for (const auto& row : terms.Rows()) {
    const int function = Integer(terms, row, "function");
    const int k = Integer(terms, row, "k");
    // The k-th term of the function in the program's table.
    int n = 0;
    const GergDepartureTerm* term = nullptr;
    for (const GergDepartureTerm& t : kGergDepartureTerms)
      if (t.function == function && ++n == k) term = &t;
    ASSERT_NE(term, nullptr) << function << " k = " << k;
    SCOPED_TRACE("function " + std::to_string(function) + " k = " + std::to_string(k));
    EXPECT_EQ(term->n, Number(terms, row, "n"));
    EXPECT_EQ(term->d, Integer(terms, row, "d"));
    EXPECT_EQ(term->t, Number(terms, row, "t"));
    EXPECT_EQ(term->eta, Number(terms, row, "eta"));
    EXPECT_EQ(term->epsilon, Number(terms, row, "epsilon"));
    EXPECT_EQ(term->beta, Number(terms, row, "beta"));
    EXPECT_EQ(term->gamma, Number(terms, row, "gamma"));
    EXPECT_EQ(term->exponential, row[static_cast<std::size_t>(terms.Column("kind"))] == "exponential" ? 1 : 0);
  }
}

}  // namespace
}  // namespace qv4::testing
