/*
 * Checks CAppInit::ChoosePlatform: it returns "xcb;wayland" only when the first input is unset or
 * empty and the second is non-empty, and an empty string otherwise.
 */
#include "CAppInit.h"

#include <gtest/gtest.h>

TEST(AppInit, PrefersX11OnlyOnWaylandWithoutTheUsersChoice) {
    const struct {
        const char* pszQpa;
        const char* pszWayland;
        const char* pszExpected;
    } cases[] = {
        {nullptr, "wayland-0", "xcb;wayland"},
        {"", "wayland-0", "xcb;wayland"},
        {"wayland", "wayland-0", ""}, // the user chose
        {"offscreen", "wayland-0", ""},
        {nullptr, nullptr, ""}, // an X11 session
        {nullptr, "", ""},
    };
    // On failure both inputs are printed, null shown as "(unset)", so null and empty cases can be
    // told apart.
    for (const auto& c : cases)
        EXPECT_EQ(CAppInit::ChoosePlatform(c.pszQpa, c.pszWayland), c.pszExpected)
            << (c.pszQpa ? c.pszQpa : "(unset)") << " / " << (c.pszWayland ? c.pszWayland : "(unset)");
}
