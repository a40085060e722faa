// The benchmarks' main: the editors and lists they measure are widgets, so a
// QApplication lives around the run; without a chosen platform it draws
// offscreen, so a benchmark runs where no display is.

#include "support/offscreen.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    tiz::bench::drawOffscreenUnlessChosen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
