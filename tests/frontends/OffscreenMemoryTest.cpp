/*
 * Draws the same one-sphere scene for 600 frames on the shared offscreen context and fails if the
 * process's resident memory has grown by 50 MB or more.
 */
#if HARVEST_HAS_WINDOW

#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include <glm/gtc/matrix_transform.hpp>

#include "WindowTestSupport.h"
#include "frontends/window/DrawList.h"

namespace {

// Linux reports resident size as the second number in statm, counted in pages: 25600 pages of 4096
// bytes make 100 MB.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Scripted play, screenshots and tests draw through the offscreen driver,
// whose swap alone lets Mesa keep every unfinished frame.
TEST(OffscreenWindow, ResidentMemoryStaysFlatOverManyFrames) {
#if HARVEST_SANITIZE
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine, so resident size says nothing here";
#endif
    auto& gl = windowtest::OffscreenGl::get();
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    const glm::ivec2 size = gl.window->drawableSize();
    frontend::FrameDrawList list;
    list.cameraPosition = {0, 6, -6};
    list.view = glm::lookAt(list.cameraPosition, glm::vec3(0), glm::vec3(0, 1, 0));
    list.projection = glm::perspective(glm::radians(50.0f), static_cast<float>(size.x) / static_cast<float>(size.y), 0.1f, 50.0f);
    frontend::MeshDraw m;
    m.shape = frontend::MeshShape::Sphere;
    m.model = glm::scale(glm::mat4(1.0f), glm::vec3(3.0f));
    list.meshes.push_back(m);

    double first = 0.0;
    for (int frame = 0; frame < 600; ++frame) {
        gl.renderer->render(list, size);
        gl.window->swap();
        // The baseline is taken after the first frame, so what the first draw sets up once is not
        // counted as growth. Over the other 599 frames the limit allows about 0.08 MB a frame.
        if (frame == 0) first = residentMegabytes();
    }
    EXPECT_LT(residentMegabytes() - first, 50.0);
}

}  // namespace

#endif
