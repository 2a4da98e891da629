// session_platform [RUNS]: what the program would choose in this session,
// and what each way of telling costs: the compositor's registry (the
// program's way) and the desktop's name in the environment (beside it, for
// comparison). Times are the median of RUNS (100 by default), in ms.
#include "platform/SessionPlatform.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The session's way of telling: the desktop names itself GNOME.
bool NamedGnome()
{
    const QList<QByteArray> names = qgetenv("XDG_CURRENT_DESKTOP").toLower().split(':');
    return names.contains("gnome") || qgetenv("XDG_SESSION_DESKTOP").toLower().contains("gnome");
}

template <typename F>
double MedianMs(int runs, F f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    // The library's first load is counted apart: the program pays it once.
    QElapsedTimer first;
    first.start();
    const std::optional<bool> frames = CompositorFramesWindows();
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    const double registryMs = MedianMs(runs, [] { CompositorFramesWindows(); });
    const double nameMs = MedianMs(runs, [] { (void)NamedGnome(); });
    char name[] = "bramvel";
    char *args[] = {name, nullptr};
    SessionArguments chosen(1, args);
    std::printf("compositor offers server-side decorations: %s\n",
                frames ? (*frames ? "yes" : "no") : "not asked (no compositor or no client library)");
    std::printf("registry: first %.3f ms, then %.3f ms (median of %d)\n", firstMs, registryMs, runs);
    std::printf("desktop named GNOME: %s, %.4f ms\n", NamedGnome() ? "yes" : "no", nameMs);
    std::printf("the program's choice: %s\n",
                chosen.Count() > 1 ? chosen.Values()[chosen.Count() - 1] : "as Qt chooses");
    return 0;
}
