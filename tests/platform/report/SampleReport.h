#pragma once

#include "platform/report/Report.h"

#include <memory>

namespace sample {

// A landscape billing report laid out like the analytic commission report: page
// header with the filters and column titles, a driver group with its header, a trip
// group whose footer prints the trip's bonus through a sub-report over a second
// pipeline, driver totals, grand totals and a page footer with page X of Y. Used by
// the PDF tests and the benchmarks.
struct BillingReport {
    // rows: drivers x trips per driver x documents per trip
    BillingReport(int drivers, int tripsPerDriver, int documentsPerTrip);

    report::MemoryPipeline lines;
    report::MemoryPipeline bonus;
    report::MemoryPipeline total;
    std::unique_ptr<report::Report> report;
    double bonusTotal = 0; // sum of the bonus lines printed for the current driver

private:
    QString bonusText() const;
    std::vector<QVariantList> allBonus_;
};

} // namespace sample
