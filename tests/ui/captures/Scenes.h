#pragma once

#include <functional>
#include <vector>

#include "Parcours.h"

// One screen, sheet or dialog as a user reaches it: where the application starts, and the taps and waits that bring
// it on screen with its data loaded.
struct Scene {
    const char *nom;
    Depart depart;
    std::function<void(Parcours &)> ouvrir;
};

// Every screen, sheet and dialog of the application.
[[nodiscard]] const std::vector<Scene> &scenes();
