#include "tests/host/gui/runtime_fixture.h"

void RuntimeTest::SetUp() {
  FakeGraphicsOutput& screen = fake.GraphicsOutput();
  BindScreenBuffer(GetScreenBuffer(), screen.Protocol());
  root = new CLayer();
  root->SetWidth(static_cast<int32_t>(screen.Width()));
  root->SetHeight(static_cast<int32_t>(screen.Height()));
  ASSERT_TRUE(GetCompositor().Bind(root));
  GetPointerDispatcher().hit_test_root = root;
  static_cast<void>(GetTimerService());
}

void RuntimeTest::TearDown() {
  ReleasePointerDispatcher();
  ReleaseTimerService();
  root->Release();
  GetCompositor().Unbind();
  BindScreenBuffer(GetScreenBuffer(), nullptr);
  ReleaseApplication();
  FirmwareTest::TearDown();
}

void RuntimeTest::Pass() {
  CApplication& app = GetApplication();
  ModalOnePassFlag = 1;
  RunModalLoop(app);
  ModalOnePassFlag = 0;
}

CLayer* RuntimeTest::AddColourLayer(CLayer* parent, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  auto* layer = new CLayer(parent);
  layer->SetX(x);
  layer->SetY(y);
  layer->SetWidth(w);
  layer->SetHeight(h);
  layer->SetBackgroundColor(colour);
  return layer;
}
