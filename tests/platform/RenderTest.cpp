#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "EnvVar.h"
#include "app/Registration.h"
#include "platform/draw/ImageScale.h"
#include "platform/draw/Renderer.h"
#include "platform/runner/FrameLoop.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Camera.h"
#include "platform/world/World.h"
#include "powertrain/TruckSelection.h"
#include "scenery/ArtBank.h"

namespace sl {
namespace {

struct Rgba {
    int r, g, b, a;
};
Rgba px(const Image& img, int x, int y) {
    const size_t i = img.at(x, y);
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2], img.pixels[i + 3]};
}

// The yellow pixels (a yellow label's text) in x0..x1 by y0..y1.
int yellowPixels(const Image& img, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (px(img, x, y).r > 200 && px(img, x, y).g > 200 && px(img, x, y).b < 80) ++n;
    return n;
}

class RenderWorld : public ::testing::Test {
protected:
    // "MPH" in yellow on the UI layer, 250 canvas units above the middle (frame rows 20-40).
    TextLabel& yellowLabel() {
        GameObject& t = world->createObject("Label");
        t.setLayer(world->layer("UI"));
        t.setPosition({0, 250, 0});
        auto& label = t.addComponent<TextLabel>();
        label.text = "MPH";
        label.fontSize = 80;
        label.color = {1, 1, 0, 1};
        return label;
    }

    void SetUp() override {
        registerAllComponents(reg);
        world = std::make_unique<World>(reg);
        std::string err;
        r = Renderer::offscreen(320, 180, err);
        ASSERT_TRUE(r) << err;
        GameObject& camObj = world->createObject("Cam");
        cam = &camObj.addComponent<Camera>();
        cam->orthographicSize = 4.5f;  // 180 px / 9 m = 20 px per metre
        cam->backgroundColor = {0, 0, 1, 1};
    }
    ComponentRegistry reg;
    std::unique_ptr<World> world;
    std::unique_ptr<Renderer> r;
    Camera* cam = nullptr;
};

TEST_F(RenderWorld, TerrainFillsBelowItsLineWithAGrassBand) {
    auto& t = world->createObject("Ground").addComponent<TerrainCollider>();
    t.points = {-100, -1, 100, -1};
    r->style().terrainTop = {0, 1, 0, 1};
    r->style().terrainFill = {1, 0, 0, 1};
    world->activate();
    r->drawWorld(*world);
    const Image img = r->readPixels();
    // y = -1 m lies 20 px below the middle row (90).
    EXPECT_EQ(px(img, 160, 100).b, 255) << "sky above the line";
    EXPECT_EQ(px(img, 160, 112).g, 255) << "grass band just below";
    EXPECT_EQ(px(img, 160, 170).r, 255) << "ground further down";
}

TEST_F(RenderWorld, SpritesFollowTheCameraAndFartherZIsDrawnFirst) {
    Image red;
    red.width = red.height = 4;
    red.pixels.assign(64, 0);
    for (size_t i = 0; i < 64; i += 4) { red.pixels[i] = 255; red.pixels[i + 3] = 255; }
    Image green = red;
    for (size_t i = 0; i < 64; i += 4) { green.pixels[i] = 0; green.pixels[i + 1] = 255; }
    r->addImage("red", red);
    r->addImage("green", green);
    GameObject& near = world->createObject("Near");
    near.setPosition({10, 0, 1});
    auto& sn = near.addComponent<Sprite>();
    sn.image = "red";
    sn.size = {1, 1};
    GameObject& far = world->createObject("Far");
    far.setPosition({10, 0, 5});
    auto& sf = far.addComponent<Sprite>();
    sf.image = "green";
    sf.size = {3, 3};
    cam->gameObject().setPosition({10, 0, -10});
    world->activate();
    r->drawWorld(*world);
    Image img = r->readPixels();
    EXPECT_EQ(px(img, 160, 90).r, 255) << "nearer sprite on top";
    EXPECT_EQ(px(img, 160 + 20, 90).g, 255) << "farther sprite around it";
    EXPECT_EQ(px(img, 160 + 40, 90).b, 255);
    EXPECT_FLOAT_EQ(world->input().view.center.x, 10.0f);
    EXPECT_FLOAT_EQ(world->input().view.pixelsPerMetre(), 20.0f);

    cam->gameObject().setPosition({12, 0, -10});  // the view moves, the sprites stay put
    r->drawWorld(*world);
    img = r->readPixels();
    EXPECT_EQ(px(img, 160 - 40, 90).r, 255);
}

// Drawing and the pointer share the camera's view: the pointer on a drawn sprite's pixel reads
// that sprite's world point.
TEST_F(RenderWorld, PointerOnADrawnSpriteReadsItsWorldPoint) {
    Image red;
    red.width = red.height = 2;
    red.pixels = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    r->addImage("red", red);
    GameObject& o = world->createObject("Marker");
    o.setPosition({13.5f, 2.0f, 0});
    auto& s = o.addComponent<Sprite>();
    s.image = "red";
    s.size = {0.5f, 0.5f};
    cam->gameObject().setPosition({12, 1, -10});
    cam->orthographicSize = 3.0f;  // 180 px / 6 m = 30 px per metre
    world->activate();
    r->drawWorld(*world);
    const View& view = world->input().view;
    const Vec2 screen = view.worldToScreen({13.5f, 2.0f});
    EXPECT_FLOAT_EQ(screen.x, 160.0f + 1.5f * 30.0f);
    EXPECT_FLOAT_EQ(screen.y, 90.0f - 1.0f * 30.0f);
    const Image img = r->readPixels();
    EXPECT_EQ(px(img, static_cast<int>(screen.x), static_cast<int>(screen.y)).r, 255);
    EXPECT_EQ(px(img, static_cast<int>(screen.x) + 10, static_cast<int>(screen.y)).b, 255) << "sky beside it";

    world->input().pointers[world->input().primaryId] = Pointer{true, screen};
    const Vec2 back = world->input().primaryWorld();
    EXPECT_NEAR(back.x, 13.5f, 1e-4f);
    EXPECT_NEAR(back.y, 2.0f, 1e-4f);

    cam->orthographicSize = 0.0f;  // a camera without a height still maps to finite points
    r->drawWorld(*world);
    const Vec2 centre = world->input().primaryWorld();
    EXPECT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y));
    EXPECT_FLOAT_EQ(world->input().view.screenToWorld({160, 90}).x, 12.0f);
}

TEST_F(RenderWorld, SlidersShowTheirValueAndTextIsDrawn) {
    GameObject& o = world->createObject("Bar");
    o.setLayer(world->layer("UI"));
    o.setPosition({0, 0, 0});
    auto& s = o.addComponent<Slider>();
    s.size = {1000, 100};  // the 1280 x 720 canvas is scaled by 0.25 to this 320 x 180 frame
    s.setValueWithoutNotify(0.5f);
    r->style().sliderFill = {1, 0, 0, 1};
    r->style().sliderTrack = {0, 0, 0, 1};
    yellowLabel();
    world->activate();
    r->drawWorld(*world);
    const Image img = r->readPixels();
    EXPECT_EQ(px(img, 160 - 80, 90).r, 255) << "filled half";
    EXPECT_EQ(px(img, 160 + 60, 90).r, 0) << "empty half";
    EXPECT_GT(yellowPixels(img, 130, 190, 20, 40), 30) << "label text drawn";
}

TEST_F(RenderWorld, ScaledPicturesLookTheSameOnceCopiedAtTheirSize) {
    // 16 x 16: an opaque red left half, a see-through (alpha 128) green top right quarter, an
    // empty bottom right quarter. Drawn 4 m (80 px) wide over the blue background.
    Image img;
    img.width = img.height = 16;
    img.pixels.assign(16 * 16 * 4, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* q = &img.pixels[img.at(x, y)];
            if (x < 8) { q[0] = 255; q[3] = 255; }
            else if (y < 8) { q[1] = 255; q[3] = 128; }
        }
    r->addImage("quad", img);
    GameObject& o = world->createObject("Quad");
    o.setPosition({0, 0, 1});
    auto& s = o.addComponent<Sprite>();
    s.image = "quad";
    s.size = {4, 4};
    world->activate();
    // The first frame at a size scales while drawing, later ones copy a resampled picture.
    for (int frame = 0; frame < 3; ++frame) {
        r->drawWorld(*world);
        const Image shot = r->readPixels();
        const Rgba red = px(shot, 140, 90), green = px(shot, 180, 70), empty = px(shot, 180, 110),
                   outside = px(shot, 240, 90);
        EXPECT_EQ(red.r, 255) << "frame " << frame;
        EXPECT_EQ(red.b, 0);
        EXPECT_NEAR(green.g, 128, 2) << "blended half way over the blue";
        EXPECT_NEAR(green.b, 127, 2);
        EXPECT_EQ(empty.b, 255) << "empty pixels leave the background";
        EXPECT_EQ(empty.g, 0);
        EXPECT_EQ(outside.b, 255);
    }
}

TEST_F(RenderWorld, LargePictureAtANewSizeSettlesOnItsResampledCopy) {
    // A 64 x 32 colour ramp drawn 40 x 20 m (800 x 400 px), far past the 320 x 180 frame.
    Image img;
    img.width = 64;
    img.height = 32;
    img.pixels.resize(64 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* q = &img.pixels[img.at(x, y)];
            q[0] = static_cast<uint8_t>(x * 4);
            q[1] = static_cast<uint8_t>(y * 8);
            q[2] = static_cast<uint8_t>((x * 7 + y * 5) % 256);
            q[3] = 255;
        }
    r->addImage("ramp", img);
    GameObject& o = world->createObject("Ramp");
    o.setPosition({3, -1, 1});  // top-left at (160 + 60 - 400, 90 + 20 - 200) = (-180, -90)
    auto& s = o.addComponent<Sprite>();
    s.image = "ramp";
    s.size = {40, 20};
    world->activate();
    const Image want = scaleImage(img, 800, 400);
    auto diff = [&](const Image& shot) {
        long worst = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x)
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, std::labs(long(shot.pixels[shot.at(x, y) + k]) -
                                                      long(want.pixels[want.at(x + 180, y + 90) + k])));
        return worst;
    };
    // Whatever is not resampled yet is scaled while drawing: close, never a hole.
    r->drawWorld(*world);
    EXPECT_LE(diff(r->readPixels()), 40);
    for (int frame = 0; frame < 4; ++frame) r->drawWorld(*world);
    EXPECT_EQ(diff(r->readPixels()), 0);
}

TEST(RenderStandIn, FrameAfterANewSizeIsCloseToTheResampledOne) {
    // A hill-like picture: a smooth colour ramp below a wavy top whose edge fades over a few
    // rows, empty above. Drawn far past a 1280 x 720 frame, so the first frame at the size
    // cannot resample every tile it shows and scales the rest while drawing.
    ComponentRegistry reg;
    registerAllComponents(reg);
    World world(reg);
    std::string err;
    auto r = Renderer::offscreen(1280, 720, err);
    ASSERT_TRUE(r) << err;
    Camera& cam = world.createObject("Cam").addComponent<Camera>();
    cam.backgroundColor = {0, 0, 1, 1};
    Image img;
    img.width = 400;
    img.height = 120;
    img.pixels.assign(static_cast<size_t>(400) * 120 * 4, 0);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 400; ++x) {
            const float top = 30.0f + 20.0f * std::sin(x * 0.05f);
            const float a = std::clamp((y - top) / 4.0f, 0.0f, 1.0f);
            uint8_t* q = &img.pixels[img.at(x, y)];
            q[0] = static_cast<uint8_t>(x * 255 / 399);
            q[1] = static_cast<uint8_t>(y * 2);
            q[2] = 60;
            q[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    r->addImage("hill", img);
    GameObject& o = world.createObject("Hill");
    o.setPosition({1, -2, 1});
    auto& s = o.addComponent<Sprite>();
    s.image = "hill";
    s.size = {40, 12};
    world.activate();
    // Both ways, growing (zoom in) and shrinking (zoom out) from the size settled before; plain
    // and tinted see-through.
    struct Case {
        float half;
        Color tint;
    };
    for (const Case& c : {Case{3.7f, {1, 1, 1, 1}}, Case{6.3f, {1, 1, 1, 1}}, Case{4.4f, {1, 0.5f, 1, 0.5f}}}) {
        const float half = c.half;
        s.color = c.tint;
        cam.orthographicSize = 5.0f;
        for (int i = 0; i < 8; ++i) r->drawWorld(world);
        cam.orthographicSize = half;
        r->drawWorld(world);
        const Image first = r->readPixels();
        for (int i = 0; i < 8; ++i) r->drawWorld(world);
        const Image settled = r->readPixels();
        long total = 0, far = 0, changed = 0;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                int worst = 0;
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, std::abs(first.pixels[first.at(x, y) + k] - settled.pixels[settled.at(x, y) + k]));
                total += worst;
                far += worst > 40;
                changed += worst > 0;
            }
        const long n = 1280L * 720;
        EXPECT_GT(changed, 0) << "the first frame at " << half << " is already the resampled picture";
        EXPECT_LT(static_cast<double>(total) / n, 1.2) << "at " << half;
        EXPECT_LT(far, n / 400) << "only along the fading edge may a pixel differ much, at " << half;
    }
}

TEST_F(RenderWorld, TurnedAndMirroredPicturesPointTheRightWay) {
    // 8 x 40: red top half, transparent bottom half, a white pixel column on its left edge.
    Image img;
    img.width = 8;
    img.height = 40;
    img.pixels.assign(8 * 40 * 4, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* q = &img.pixels[img.at(x, y)];
            q[0] = 255;
            q[1] = q[2] = x < 2 ? 255 : 0;
            q[3] = 255;
        }
    r->addImage("hand", img);
    GameObject& o = world->createObject("Hand");
    o.setPosition({0, 0, 1});
    auto& s = o.addComponent<Sprite>();
    s.image = "hand";
    s.size = {1, 5};  // 20 x 100 px around the frame's centre (160, 90)
    world->activate();
    struct Case { float deg; bool mirror; int x, y; bool red; };
    // A counter-clockwise quarter turn points the red half left; half a turn points it down.
    for (const Case c : {Case{90, false, 120, 90, true}, Case{90, false, 200, 90, false}, Case{180, false, 160, 130, true},
                         Case{180, false, 160, 50, false}, Case{30.5f, false, 140, 56, true}, Case{-30.5f, false, 180, 56, true}}) {
        o.setRotation(c.deg);
        s.size = {c.mirror ? -1.0f : 1.0f, 5};
        r->drawWorld(*world);
        const Rgba p = px(r->readPixels(), c.x, c.y);
        EXPECT_EQ(p.r == 255 && p.b == 0, c.red) << c.deg << " deg at " << c.x << "," << c.y;
    }
    // Mirrored, the white edge swaps sides; turning does not lose it.
    for (float deg : {0.0f, 180.0f}) {
        o.setRotation(deg);
        for (bool mirror : {false, true}) {
            s.size = {mirror ? -1.0f : 1.0f, 5};
            r->drawWorld(*world);
            const Image shot = r->readPixels();
            const int y = deg == 0 ? 60 : 120;
            const bool whiteLeft = px(shot, 152, y).g == 255, whiteRight = px(shot, 167, y).g == 255;
            EXPECT_EQ(whiteLeft, mirror == (deg != 0)) << deg << " mirror " << mirror;
            EXPECT_EQ(whiteRight, mirror != (deg != 0)) << deg << " mirror " << mirror;
        }
    }
}

TEST_F(RenderWorld, BackdropThatDoesNotCoverTheFrameLeavesTheClearColour) {
    Image sky;
    sky.width = 2;
    sky.height = 2;
    sky.pixels.assign(16, 255);  // opaque white
    r->addImage("sky", sky);
    GameObject& o = world->createObject("Sky");
    o.setPosition({0, 0, 50});
    auto& s = o.addComponent<Sprite>();
    s.image = "sky";
    s.size = {15.9f, 9};  // 318 of the frame's 320 pixels
    world->activate();
    for (int frame = 0; frame < 3; ++frame) {
        r->clear({1, 0, 0, 1});  // what an uncleared frame would still show
        r->drawWorld(*world);
        const Image shot = r->readPixels();
        EXPECT_EQ(px(shot, 160, 90).g, 255);
        EXPECT_EQ(px(shot, 319, 90).b, 255) << "background, not last frame's pixels";
        EXPECT_EQ(px(shot, 319, 90).r, 0);
    }
    s.size = {40, 20};
    for (int frame = 0; frame < 2; ++frame) {
        r->drawWorld(*world);
        EXPECT_EQ(px(r->readPixels(), 319, 179).g, 255) << "covered edge to edge";
    }
}

// A picture of one colour, side x side.
Image plain(int side, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    Image img;
    img.width = img.height = side;
    for (int i = 0; i < side * side; ++i) img.pixels.insert(img.pixels.end(), {r, g, b, a});
    return img;
}

TEST_F(RenderWorld, AUiBackdropOverTheWholeFrameHidesTheWorldWhichIsNeitherDrawnNorMade) {
    int made = 0;
    r->addImageSource("behind", [&made] {
        ++made;
        return plain(4, 255, 0, 0);
    });
    GameObject& w = world->createObject("Behind");
    auto& ws = w.addComponent<Sprite>();
    ws.image = "behind";
    ws.size = {4, 4};
    GameObject& sea = world->createObject("Sea");
    sea.setLayer(world->layer("UI"));
    auto& ss = sea.addComponent<Sprite>();
    ss.size = {4000, 4000};  // no picture: the fill of its colour
    ss.color = {0, 1, 0, 1};
    world->activate();
    for (int frame = 0; frame < 2; ++frame) {
        r->drawWorld(*world);
        EXPECT_EQ(made, 0) << "frame " << frame;
        const Rgba c = px(r->readPixels(), 160, 90);
        EXPECT_EQ(c.g, 255);
        EXPECT_EQ(c.r, 0);
    }
    // See-through, it hides nothing: the world shows under it.
    ss.color = {0, 1, 0, 0.5f};
    r->drawWorld(*world);
    EXPECT_EQ(made, 1);
    EXPECT_GT(px(r->readPixels(), 160, 90).r, 100);
    // Nor does one that leaves an edge of the frame showing.
    ss.color = {0, 1, 0, 1};
    ss.size = {1270, 4000};
    r->drawWorld(*world);
    EXPECT_EQ(px(r->readPixels(), 0, 90).b, 255) << "the background at the uncovered edge";
}

// Pictures that each take a millisecond to make, in a row across the frame.
class RenderPaced : public RenderWorld {
protected:
    static constexpr int kPictures = 12;
    void addSlowPictures(Renderer& to) {
        for (int i = 0; i < kPictures; ++i)
            to.addImageSource("slow" + std::to_string(i), [this, i] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++made;
                return plain(4, static_cast<uint8_t>(20 * i), 200, 100);
            });
    }
    void placeSlowPictures() {
        for (int i = 0; i < kPictures; ++i) {
            GameObject& o = world->createObject("Slow" + std::to_string(i));
            o.setPosition({-7.0f + 1.25f * static_cast<float>(i), 0, 0});
            auto& s = o.addComponent<Sprite>();
            s.image = "slow" + std::to_string(i);
            s.size = {1, 1};
            slow.push_back(&o);
        }
    }
    // The same world drawn by a renderer that makes everything at once.
    Image unpacedFrame() {
        std::string err;
        auto whole = Renderer::offscreen(320, 180, err);
        addSlowPictures(*whole);
        whole->drawWorld(*world);
        return whole->readPixels();
    }
    int made = 0;
    std::vector<GameObject*> slow;
};

TEST_F(RenderPaced, NewPicturesAreMadeAFewAFrameAndEndAsTheyWouldAllAtOnce) {
    addSlowPictures(*r);
    placeSlowPictures();
    r->setPacedMaking(true);
    world->activate();
    r->drawWorld(*world);
    EXPECT_GE(made, 1) << "every frame makes something";
    EXPECT_LT(made, kPictures) << "a frame's few milliseconds";
    for (int frame = 1; frame < kPictures && made < kPictures; ++frame) {
        const int before = made;
        r->drawWorld(*world);
        EXPECT_GT(made, before) << "frame " << frame;
    }
    ASSERT_EQ(made, kPictures);
    r->drawWorld(*world);
    const Image paced = r->readPixels();
    made = 0;
    EXPECT_EQ(paced.pixels, unpacedFrame().pixels);
}

TEST_F(RenderPaced, ATextAtANewSizeShowsAtItsOldSizeScaledUntilItIsMade) {
    TextLabel& label = yellowLabel();
    addSlowPictures(*r);
    r->setPacedMaking(true);
    world->activate();
    r->drawWorld(*world);
    const int small = yellowPixels(r->readPixels(), 0, 320, 10, 60);
    ASSERT_GT(small, 30);
    // New pictures spend the next frame's budget before the label is reached.
    placeSlowPictures();
    label.fontSize = 120;
    r->drawWorld(*world);
    ASSERT_LT(made, kPictures);
    const Image standIn = r->readPixels();
    EXPECT_GT(yellowPixels(standIn, 0, 320, 10, 60), small * 3 / 2) << "drawn, and larger";
    while (made < kPictures) r->drawWorld(*world);
    r->drawWorld(*world);
    const Image settled = r->readPixels();
    auto labelRows = [](const Image& img) {  // above the pictures' row
        return std::vector<uint8_t>(img.pixels.begin(), img.pixels.begin() + static_cast<std::ptrdiff_t>(img.at(0, 60)));
    };
    EXPECT_NE(labelRows(standIn), labelRows(settled)) << "the stand-in is the old size scaled, not the text made anew";
    EXPECT_EQ(settled.pixels, unpacedFrame().pixels) << "made at its size in the end";
}

// A tiling sprite: one picture drawn tileCount times along its object's x, tileStep apart.
class RenderTiles : public RenderWorld {
protected:
    Sprite& row(Vec3 at, int32_t count, float step, Vec2 size = {1, 1}) {
        Image red;
        red.width = red.height = 2;
        red.pixels.assign(16, 0);
        for (size_t i = 0; i < 16; i += 4) { red.pixels[i] = 255; red.pixels[i + 3] = 255; }
        r->addImage("red", red);
        GameObject& o = world->createObject("Row");
        o.setPosition(at);
        auto& s = o.addComponent<Sprite>();
        s.image = "red";
        s.size = size;
        s.tileCount = count;
        s.tileStep = step;
        return s;
    }
    bool redAt(const Image& img, int x, int y = 90) { return px(img, x, y).r == 255 && px(img, x, y).b == 0; }
};

TEST_F(RenderTiles, CopiesSitOneStepApartAndEndAfterTheLast) {
    row({-4, 0, 5}, 4, 2.0f);  // centres at x -4, -2, 0, 2 m: 80, 120, 160, 200 px at 20 px per metre
    world->activate();
    r->drawWorld(*world);
    const Image img = r->readPixels();
    for (int x : {80, 120, 160, 200}) EXPECT_TRUE(redAt(img, x)) << x;
    for (int x : {100, 140, 180}) EXPECT_FALSE(redAt(img, x)) << "gap at " << x;
    EXPECT_FALSE(redAt(img, 240)) << "no fifth copy";
    EXPECT_FALSE(redAt(img, 40)) << "nothing before the first";
}

TEST_F(RenderTiles, WithoutAStepCopiesJoinAndFollowTheObjectsTurnAndScale) {
    Sprite& s = row({0, 0, 5}, 2, 0.0f);
    s.gameObject().setLocalRotation(90.0f);  // the row runs upwards
    s.gameObject().setLocalScale({2, 2});    // copies 2 m wide, 2 m apart
    world->activate();
    r->drawWorld(*world);
    const Image img = r->readPixels();
    for (int y : {105, 90, 70, 50, 35}) EXPECT_TRUE(redAt(img, 160, y)) << y;  // -1 .. 3 m up, no seams
    EXPECT_FALSE(redAt(img, 160, 20)) << "past the second copy";
    EXPECT_FALSE(redAt(img, 160, 120)) << "below the first";
    EXPECT_FALSE(redAt(img, 200, 90)) << "the row does not run along x";
}

TEST_F(RenderTiles, FarCopiesOfALongRowAreDrawnWhereTheCameraIs) {
    row({0, 0, 5}, 5000, 3.0f);
    cam->gameObject().setPosition({9000, 0, -10});  // copy 3000 in the middle
    world->activate();
    r->drawWorld(*world);
    Image img = r->readPixels();
    EXPECT_TRUE(redAt(img, 160));
    EXPECT_TRUE(redAt(img, 160 + 60));
    EXPECT_FALSE(redAt(img, 160 + 30));
    cam->gameObject().setPosition({15000, 0, -10});  // the last copy at x 14997, 3 m to the left
    r->drawWorld(*world);
    img = r->readPixels();
    EXPECT_TRUE(redAt(img, 160 - 60)) << "last copy";
    EXPECT_FALSE(redAt(img, 160)) << "none after it";
}

TEST_F(RenderTiles, ARowWithGapsDoesNotPassForABackdropThatCoversTheFrame) {
    row({-30, 0, 50}, 3, 40.0f, {36, 20});  // 36 m copies, 4 m gaps: x -12 .. -8 is open
    cam->gameObject().setPosition({-10, 0, -10});
    world->activate();
    for (int frame = 0; frame < 2; ++frame) {
        r->clear({0, 1, 0, 1});  // what an uncleared frame would still show
        r->drawWorld(*world);
        const Image img = r->readPixels();
        EXPECT_EQ(px(img, 160, 90).b, 255) << "background in the gap";
        EXPECT_TRUE(redAt(img, 10)) << "the first copy";
        EXPECT_TRUE(redAt(img, 310)) << "the second copy";
    }
    cam->gameObject().setPosition({-30, 0, -10});  // inside the first copy, which covers the frame
    r->clear({0, 1, 0, 1});
    r->drawWorld(*world);
    EXPECT_TRUE(redAt(r->readPixels(), 319, 179));
}

TEST_F(RenderTiles, ACountBelowOneOrABadStepIsRefusedBySceneFiles) {
    for (const auto& [fields, reason] : {std::pair<std::string, std::string>{R"("tileCount": 0)", "tileCount must be at least 1"},
                                         {R"("tileStep": -1)", "tileStep must be a finite distance"}}) {
        World w(reg);
        try {
            loadSceneText(w, R"({"objects": [{"name": "Row", "components": [{"type": "Sprite", )" + fields + "}]}]}",
                          "row.json");
            ADD_FAILURE() << "accepted " << fields;
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("$.objects[0].components[0].tile"), std::string::npos) << e.what();
        }
    }
}

TEST(RenderPng, ScreenshotIsAPngOfTheFrame) {
    std::string err;
    auto r = Renderer::offscreen(64, 32, err);
    ASSERT_TRUE(r) << err;
    r->clear({1, 0.5f, 0, 1});
    const auto path = std::filesystem::temp_directory_path() / "sl_render_test.png";
    ASSERT_EQ(r->savePng(path.string()), "");
    std::ifstream f(path, std::ios::binary);
    char sig[8] = {};
    f.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(path), 60u);
    std::filesystem::remove(path);
    EXPECT_NE(r->savePng("/nonexistent-dir/x.png"), "");
}

TEST(RenderArt, EveryPictureIsGeneratedAndHasVisiblePixels) {
    for (const auto& [name, img] : makeAllArt()) {
        ASSERT_GT(img.width, 0) << name;
        size_t opaque = 0;
        for (size_t i = 3; i < img.pixels.size(); i += 4) opaque += img.pixels[i] > 128;
        EXPECT_GT(opaque, img.pixels.size() / 4 / 20) << name << " is nearly empty";
    }
    EXPECT_EQ(makeArt("no such picture").width, 0);
}

TEST(RenderFrameLoop, FixedStepsThroughAnAccumulatorWithACap) {
    ComponentRegistry reg;
    registerAllComponents(reg);
    World world(reg);
    world.activate();
    FrameLoop loop;
    EXPECT_EQ(loop.advance(world, 0.015f), 0);
    EXPECT_EQ(loop.advance(world, 0.015f), 1);   // 0.03 s accumulated: one 0.02 s step
    EXPECT_NEAR(loop.accumulated(), 0.01, 1e-6);
    EXPECT_EQ(loop.advance(world, 0.2f), 5) << "capped";
    EXPECT_EQ(loop.accumulated(), 0.0) << "the backlog is dropped, not carried";
    world.time().timeScale = 0.0f;
    EXPECT_EQ(loop.advance(world, 0.1f), 0);
    EXPECT_EQ(world.time().stepCount, 6);
    EXPECT_EQ(world.time().frameCount, 4) << "frames still run while paused";
    world.time().timeScale = 0.5f;
    EXPECT_EQ(loop.advance(world, 0.04f), 1);
}

// The test drive drawn at three window shapes: the cab's controls keep to the edges they are
// anchored to, at the canvas scale, wherever the window's extra width or height goes.
// Label markup: "<b>" … "</b>" in bold (more ink than the same word plain), "\n" starts a line
// below, and a width wraps a long line into several.
TEST_F(RenderWorld, LabelsDrawBoldSpansLineBreaksAndWrappedLines) {
    auto label = [this](const char* name, float y, const std::string& text, float width) {
        GameObject& t = world->createObject(name);
        t.setLayer(world->layer("UI"));
        t.setPosition({-600, y, 0});
        auto& l = t.addComponent<TextLabel>();
        l.text = text;
        l.fontSize = 48;
        l.align = "left";
        l.width = width;
        l.color = {1, 1, 1, 1};
        return &l;
    };
    TextLabel* bold = label("Bold", 300, "<b>Route</b>", 0);
    label("Plain", 200, "Route", 0);
    label("Lines", 60, "Route\nRoute", 0);
    label("Wrapped", -220, "Route Route Route", 300);
    cam->backgroundColor = {0, 0, 0, 1};
    world->activate();
    r->drawWorld(*world);
    Image img = r->readPixels();
    // Ink in a band of rows (the canvas is a quarter size: UI y maps to 90 - y / 4).
    auto ink = [&img](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 320; ++x) n += px(img, x, y).r > 128;
        return n;
    };
    const int boldInk = ink(9, 16), plainInk = ink(34, 41);
    EXPECT_GT(plainInk, 20);
    EXPECT_GT(boldInk, plainInk + plainInk / 5) << "bold " << boldInk << ", plain " << plainInk;
    EXPECT_EQ(bold->text, "<b>Route</b>");  // the markup is the label's text; only drawing reads it
    EXPECT_GT(ink(69, 76), 20) << "first line";
    EXPECT_GT(ink(83, 90), 20) << "second line below it";
    // Three words, at most two fit the width: two lines, nothing past 300 units from the left.
    EXPECT_GT(ink(141, 148), 20);
    EXPECT_GT(ink(155, 162), 20);
    int beyond = 0;
    for (int y = 135; y < 170; ++y)
        for (int x = 10 + 300 / 4 + 4; x < 320; ++x) beyond += px(img, x, y).r > 128;
    EXPECT_EQ(beyond, 0);
}

TEST(RenderTestDrive, CabKeepsToItsScreenEdgesAtEveryWindowShape) {
    ComponentRegistry reg;
    registerAllComponents(reg);
    World world(reg);
    loadScene(world, std::string(SL_CONTENT_DIR) + "/testdrive.json");
    ASSERT_EQ(selectTruck(world, TruckSelection{0, 0}), "");
    world.activate();
    world.fixedStep();
    // 640 x 360 points is a small screen: the cab's compact layout, each part at its own place
    // from its edge (content/cab/cab.json).
    struct Shape { int w, h; bool compact; };
    for (const Shape sh : {Shape{1280, 720, false}, Shape{1920, 720, false}, Shape{1280, 960, false},
                           Shape{640, 360, true}}) {
        std::string err;
        auto r = Renderer::offscreen(sh.w, sh.h, err);
        ASSERT_TRUE(r) << err;
        for (auto& [name, img] : makeAllArt()) r->addImage(name, img);
        world.frame(0.02f);
        r->drawWorld(world);
        EXPECT_EQ(world.ui().compact(), sh.compact) << sh.w << "x" << sh.h;
        const Image img = r->readPixels();
        const float k = std::min(sh.w / 1280.0f, sh.h / 720.0f);
        auto at = [&](float fromLeft, float fromBottom) {
            return px(img, static_cast<int>(fromLeft * k), sh.h - 1 - static_cast<int>(fromBottom * k));
        };
        // Starter button, 235 units in from the right edge (262, compact); its red face.
        const Rgba start = sh.compact ? at(sh.w / k - 262 + 20, 100 - 20) : at(sh.w / k - 235 + 20, 52 - 18);
        EXPECT_TRUE(start.r > 100 && start.r > 3 * start.g && start.r > 3 * start.b) << sh.w << "x" << sh.h << ": " << start.r << "," << start.g << "," << start.b;
        // Speedometer face, 345 units left of the middle, on the bottom edge (compact: beside the
        // pedals, 272 units from the left).
        const Rgba face = sh.compact ? at(272, 150 + 16) : at(sh.w / k * 0.5f - 345, 95 + 22);
        EXPECT_TRUE(face.r > 220 && face.g > 210 && face.b > 180) << sh.w << "x" << sh.h;
        // Clutch pedal at the left edge: released, so its track shows no fill (the brass fill is
        // how far a pedal is pressed), with the handle at the top (compact: taller and wider,
        // 55 units in).
        const Rgba clutch = sh.compact ? at(55, 100) : at(62, 60);
        EXPECT_TRUE(clutch.r < 90 && clutch.g < 90 && clutch.b < 90) << sh.w << "x" << sh.h;
        const Rgba handle = sh.compact ? at(55, 240) : at(62, 160);
        EXPECT_TRUE(handle.r > 200 && handle.g > 190) << sh.w << "x" << sh.h << ": " << handle.r << "," << handle.g;
        // Camera home button at the top right (left of where the game's pause button goes): its
        // light house on a dark disc.
        const Rgba home = at(sh.w / k - 130, sh.h / k - 48 - 4);
        EXPECT_GT(home.r, 200) << sh.w << "x" << sh.h;
    }
}

}  // namespace
}  // namespace sl

TEST(RendererChoice, OpenGlThatMesaIsToldToDrawInSoftwareIsSeenWithoutLoadingIt) {
    const bool device = std::filesystem::exists("/dev/dri") || std::filesystem::exists("/dev/nvidia0");
    struct Case {
        const char* always;
        const char* gallium;
        bool software;
    };
    // With a graphics device only Mesa's own switches make OpenGL a software rasteriser.
    for (const Case& c : {Case{"1", nullptr, true}, Case{nullptr, "llvmpipe", true},
                          Case{nullptr, "softpipe", true}, Case{"0", nullptr, !device},
                          Case{nullptr, "radeonsi", !device}, Case{nullptr, nullptr, !device}}) {
        sltest::EnvVar always("LIBGL_ALWAYS_SOFTWARE", c.always);
        sltest::EnvVar gallium("GALLIUM_DRIVER", c.gallium);
        EXPECT_EQ(sl::openGlWouldBeSoftware(), c.software)
            << "LIBGL_ALWAYS_SOFTWARE=" << (c.always ? c.always : "(unset)")
            << " GALLIUM_DRIVER=" << (c.gallium ? c.gallium : "(unset)");
    }
}
