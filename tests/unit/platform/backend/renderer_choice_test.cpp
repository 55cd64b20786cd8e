/*
 * Checks two tests used to pick a renderer: whether a GL renderer string names a software
 * rasteriser, and whether a device directory holds a graphics device node.
 */
#include "platform/backend/renderer_choice.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

TEST(RendererChoice, SoftwareRasterisersAreKnownByTheirRendererString) {
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI Intel(R) HD Graphics (Software Rasterizer)", true},
      {"Google SwiftShader", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"", false},
  };
  for (const auto& test : cases)
    EXPECT_EQ(IsSoftwareRasteriser(test.renderer), test.software) << test.renderer;
}

TEST(RendererChoice, AGraphicsDeviceIsARenderNodeOrCardThatMayBeOpened) {
  TempDir devices;
  EXPECT_FALSE(GraphicsDevicePresent(devices.Path()));
  // A file under dri/by-path alone is not a device; the render node dri/renderD128 is.
  devices.Write("dri/by-path/pci-0000", "");
  EXPECT_FALSE(GraphicsDevicePresent(devices.Path()));
  devices.Write("dri/renderD128", "");
  EXPECT_TRUE(GraphicsDevicePresent(devices.Path()));

  TempDir nvidia;
  // A top-level nvidia0 node counts too, with no dri directory at all.
  nvidia.Write("nvidia0", "");
  EXPECT_TRUE(GraphicsDevicePresent(nvidia.Path()));
}
