/*
 * Holds the game-side state behind what the window draws: screen size, cameras, materials, lines
 * and particle effects. Screen size, render settings and the list of enabled cameras are services
 * of the running engine, so each run has its own. Cameras enter that list in OnEnable and leave it
 * in OnDisable, and their projection methods read the screen size afresh on each call. Renderers
 * share materials until one asks for its own copy. A particle system moves only in Update, which
 * ages what is alive before it emits more.
 */
#include "platform/engine/Rendering.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PortableMath.h"

namespace engine {

// ---- Screen ---------------------------------------------------------------------------------

int Screen::width() { return Engine::current().Service<ScreenState>().width; }
int Screen::height() { return Engine::current().Service<ScreenState>().height; }

void Screen::SetResolution(int width, int height) {
  ScreenState& screen = Engine::current().Service<ScreenState>();
  // The floor of one matters beyond this class: cameras divide by both sizes, for the aspect ratio
  // and to turn pixels into rays.
  screen.width = std::max(width, 1);
  screen.height = std::max(height, 1);
}

// ---- Camera ---------------------------------------------------------------------------------

void Camera::Describe(ClassBuilder<Camera>& c) {
  c.Method("SetEnabled", &Camera::SetEnabled);
  c.Method("SetFieldOfView", &Camera::SetFieldOfView);
}

namespace {

// The run's enabled cameras, a service of the engine.
struct EnabledCameraList {
  std::vector<Handle<Camera>> cameras;
};

// Shared by the whole process rather than kept per engine, so numbers go on rising from one run to
// the next. The atomic add gives each camera a distinct number; relaxed order is enough because no
// other data is published through it.
std::atomic<std::uint64_t> camerasMade{0};

}  // namespace

Camera::Camera() : creationOrder_(camerasMade.fetch_add(1, std::memory_order_relaxed)) {}

// The span looks straight into the list's storage, so it must not be held while cameras are
// enabled or disabled: either can move or remove entries.
std::span<const Handle<Camera>> Camera::enabledCameras(Engine& engine) {
  return engine.Service<EnabledCameraList>().cameras;
}

void Camera::OnEnable() {
  std::vector<Handle<Camera>>& cameras = engine().Service<EnabledCameraList>().cameras;
  // Those destroyed since are let go of here, off the frames that only ask.
  std::erase_if(cameras, [](const Handle<Camera>& camera) { return !camera; });
  cameras.emplace_back(this);
}

void Camera::OnDisable() {
  std::vector<Handle<Camera>>& cameras = engine().Service<EnabledCameraList>().cameras;
  std::erase_if(cameras, [this](const Handle<Camera>& camera) { return !camera || camera.get() == this; });
}

// Searches the engine's cameras on each call instead of using the enabled list, which has no set
// order. Gives null rather than needing an engine when none is running.
Camera* Camera::main() {
  Engine* running = Engine::currentOrNull();
  if (!running) return nullptr;
  for (Camera* camera : running->FindObjectsOfType<Camera>()) {
    if (camera->enabled() && camera->gameObject().CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

float Camera::CullDistance(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return farClipPlane;
  const float distance = layerCullDistances[static_cast<std::size_t>(layer)];
  // Zero is the unset value, and the test sends negative distances to the far plane too.
  return distance > 0 ? distance : farClipPlane;
}

bool Camera::DrawsLayer(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return false;
  // The range check above has to come first, since shifting a 32-bit value by 32 or more is
  // undefined. A mask of 5 draws layers 0 and 2.
  return (cullingMask >> static_cast<unsigned>(layer) & 1u) != 0;
}

bool Camera::Culls(int layer, const Vector3& point) const {
  if (!DrawsLayer(layer)) return true;
  const float limit = CullDistance(layer);
  // A layer limit at or past the far plane adds nothing to the frustum, so the distance need not
  // be measured.
  if (!(limit < farClipPlane)) return false;
  const Transform& view = transform();
  const Vector3 offset = point - view.position();
  // With a limit of 50, a point 30 ahead and 45 to the side is kept when measured along the view
  // (30) but culled when measured spherically (about 54). Along the view, points behind the camera
  // come out negative and are never culled by distance.
  const float distance = layerCullSpherical ? offset.magnitude() : Vector3::Dot(offset, view.forward());
  return distance > limit;
}

namespace {
// Half the view height at one unit of depth; a degenerate field of view is kept usable.
float TanHalfFov(float fieldOfView) {
  // The clamp stays off both ends: at 0 degrees the tangent is zero and would be divided by, and
  // towards 180 it grows without bound. 60 degrees gives about 0.577.
  const float degrees = std::isfinite(fieldOfView) ? mathf::Clamp(fieldOfView, 1e-3f, 179.f) : 60.f;
  return mathf::Tan(degrees * 0.5f * mathf::Deg2Rad);
}

// Callers divide by this size, so zero, tiny and non-finite values become a small positive one.
// Larger negative sizes pass through and flip the view.
float SafeSize(float size) { return std::isfinite(size) && std::fabs(size) > 1e-6f ? size : 1e-6f; }
}  // namespace

// Undoes the camera's position, then its rotation, scales the result so the view spans -1 to 1,
// and maps that to pixels. On a 1280 by 720 screen a point 10 units straight ahead gives (640,
// 360, 10). The returned z is the true depth, not the nudged one used for dividing.
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Transform& view = transform();
  const Vector3 local = Quaternion::Inverse(view.rotation()) * (world - view.position());
  const float ratio = widthToHeight();
  float ndcX = 0;
  float ndcY = 0;
  if (orthographic) {
    const float halfHeight = SafeSize(orthographicSize);
    ndcX = local.x / (halfHeight * ratio);
    ndcY = local.y / halfHeight;
  } else {
    // At zero depth the projection has no answer; a tiny depth gives the far-off point it tends to.
    const float depthOf = std::fabs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
    const float tanHalf = TanHalfFov(fieldOfView);
    ndcX = local.x / (depthOf * tanHalf * ratio);
    ndcY = local.y / (depthOf * tanHalf);
  }
  const auto width = static_cast<float>(pixelWidth());
  const auto height = static_cast<float>(pixelHeight());
  return Vector3{(ndcX + 1) * 0.5f * width, (ndcY + 1) * 0.5f * height, local.z};
}

// Reverses the mapping of WorldToScreenPoint, with the same size and field-of-view guards so the
// two agree. In an orthographic view the pixel moves the origin and all rays run parallel; in
// perspective it also turns the direction.
Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  const Transform& view = transform();
  const Quaternion rotation = view.rotation();
  const float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2 - 1;
  const float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2 - 1;
  const float ratio = widthToHeight();
  if (orthographic) {
    const float halfHeight = SafeSize(orthographicSize);
    const Vector3 onNear{ndcX * halfHeight * ratio, ndcY * halfHeight, nearClipPlane};
    return Ray{view.position() + rotation * onNear, view.forward()};
  }
  const float tanHalf = TanHalfFov(fieldOfView);
  const Vector3 atUnitDepth{ndcX * tanHalf * ratio, ndcY * tanHalf, 1};
  // The origin uses the vector before it is normalized: its z is 1, so scaling by the near
  // distance lands exactly on the near plane, even for pixels at the edge.
  return Ray{view.position() + rotation * (atUnitDepth * nearClipPlane), (rotation * atUnitDepth).normalized()};
}

// ---- Lights and settings --------------------------------------------------------------------

void Light::Describe(ClassBuilder<Light>& c) {
  c.Method("SetEnabled", &Light::SetEnabled);
  c.Method("SetIntensity", &Light::SetIntensity);
}

RenderSettings& RenderSettings::current() { return Engine::current().Service<RenderSettings>(); }

// ---- Materials and renderers ----------------------------------------------------------------

void Material::SetFloat(std::string_view property, float value) {
  floats_.insert_or_assign(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
  auto found = floats_.find(property);
  return found == floats_.end() ? fallback : found->second;
}

void Material::SetInt(std::string_view property, int value) {
  ints_.insert_or_assign(std::string(property), value);
}

int Material::GetInt(std::string_view property, int fallback) const {
  auto found = ints_.find(property);
  return found == ints_.end() ? fallback : found->second;
}

void Material::SetColor(std::string_view property, const Color& value) {
  colors_.insert_or_assign(std::string(property), value);
}

Color Material::GetColor(std::string_view property, const Color& fallback) const {
  auto found = colors_.find(property);
  return found == colors_.end() ? fallback : found->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<const Texture> value) {
  // A null texture still takes up the name: HasProperty then says true while GetTexture gives
  // null.
  textures_.insert_or_assign(std::string(property), std::move(value));
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view property) const {
  auto found = textures_.find(property);
  return found == textures_.end() ? nullptr : found->second;
}

void Material::SetTextureOffset(std::string_view property, const Vector2& offset) {
  textureOffsets_.insert_or_assign(std::string(property), offset);
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  auto found = textureOffsets_.find(property);
  return found == textureOffsets_.end() ? Vector2{0, 0} : found->second;
}

// Texture offsets do not count, so a name with only an offset set is still reported as missing.
bool Material::HasProperty(std::string_view property) const {
  return floats_.contains(property) || ints_.contains(property) || colors_.contains(property) ||
         textures_.contains(property);
}

void Renderer::Describe(ClassBuilder<Renderer>& c) { c.Method("SetEnabled", &Renderer::SetEnabled); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) materials_.emplace_back();
  // Clearing the own flag makes the next material() call copy again, so edits cannot reach the
  // newly shared material. Later entries keep their materials.
  materials_.front() = Slot{std::move(material), false};
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
  std::vector<std::shared_ptr<Material>> list;
  list.reserve(materials_.size());
  for (const Slot& slot : materials_) list.push_back(slot.material);
  return list;
}

// Every entry starts as shared, even one that was this renderer's own copy. Passing
// sharedMaterials() back in therefore makes the next material(i) copy once more and add a second "
// (Instance)" to the name.
void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_.clear();
  for (auto& material : materials) materials_.push_back(Slot{std::move(material), false});
}

std::shared_ptr<Material> Renderer::sharedMaterialAt(int index) const {
  if (index < 0 || index >= materialCount()) return nullptr;
  return materials_[static_cast<std::size_t>(index)].material;
}

bool Renderer::hasOwnMaterial(int index) const {
  return index >= 0 && index < materialCount() && materials_[static_cast<std::size_t>(index)].own;
}

// Copies on first request and hands out the same copy from then on, so merely calling this
// detaches the entry from the shared material. Use sharedMaterialAt to look without copying.
std::shared_ptr<Material> Renderer::material(int index) {
  if (index == 0 && materials_.empty()) materials_.emplace_back();
  if (index < 0 || index >= materialCount()) return nullptr;
  Slot& slot = materials_[static_cast<std::size_t>(index)];
  if (!slot.own) {
    if (slot.material) {
      // The copy has its own property values but still points at the same textures, which are
      // const.
      auto copy = std::make_shared<Material>(*slot.material);
      copy->name += " (Instance)";
      slot.material = std::move(copy);
    } else {
      slot.material = std::make_shared<Material>("Default");
    }
    slot.own = true;
  }
  return slot.material;
}

// ---- Lines ----------------------------------------------------------------------------------

void LineRenderer::Describe(ClassBuilder<LineRenderer>& c) {
  c.Method("SetEnabled", &LineRenderer::SetEnabled);
  c.Method("SetPositionCount", &LineRenderer::SetPositionCount);
  c.Method("SetWidth", &LineRenderer::SetWidth);
}

// The clamp comes before the cast because a negative count would turn into an enormous size.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("LineRenderer.SetPosition: index " + std::to_string(index) + " is outside the " +
                 std::to_string(positionCount()) + " points of " + gameObject().name());
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero();
  return positions_[static_cast<std::size_t>(index)];
}

// ---- Particles ------------------------------------------------------------------------------

void ParticleSystem::Describe(ClassBuilder<ParticleSystem>& c) {
  c.Method("Play", &ParticleSystem::Play);
  c.Method("Stop", &ParticleSystem::Stop);
  c.Method("Clear", &ParticleSystem::Clear);
  c.Method("Emit", &ParticleSystem::Emit);
  c.Method("SetEnabled", &ParticleSystem::SetEnabled);
}

void ParticleSystem::Play() {
  playing_ = true;
  // Only the cycle restarts. The clock that ages particles runs on, or those still alive would get
  // the wrong age.
  time_ = 0;
  emissionCarry_ = 0;
}

void ParticleSystem::Stop() {
  playing_ = false;
  emissionCarry_ = 0;
}

// The alive count is the sum of the batch counts, so the two are reset together. The total ever
// emitted stays.
void ParticleSystem::Clear() {
  batches_.clear();
  aliveCount_ = 0;
}

void ParticleSystem::Emit(int count) {
  const int room = std::max(maxParticles - aliveCount_, 0);
  // What does not fit is dropped, not owed: with 990 alive of 1000, Emit(25) adds 10. Negative
  // counts add nothing.
  const int emitted = std::min(count, room);
  if (emitted <= 0) return;
  // Particles born at the same clock value share a batch. The clock never runs backwards, so the
  // deque stays ordered oldest first, as Expire needs.
  if (!batches_.empty() && batches_.back().born == clock_) {
    batches_.back().count += emitted;
  } else {
    batches_.push_back(Batch{clock_, emitted});
  }
  aliveCount_ += emitted;
  emittedCount_ += emitted;
}

void ParticleSystem::Expire() {
  // The lifetime is read now, not stored at birth, so changing it also affects living particles.
  // As all share it, the first batch still young ends the search.
  while (!batches_.empty() && clock_ - batches_.front().born >= static_cast<double>(startLifetime)) {
    aliveCount_ -= batches_.front().count;
    batches_.pop_front();
  }
}

void ParticleSystem::OnEnable() {
  // The flag is set whatever playOnAwake says, so a system enabled again stays stopped until Play
  // is called.
  if (everEnabled_) return;
  everEnabled_ = true;
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
}

void ParticleSystem::Update() {
  const Time& clock = engine().time();
  const float delta = useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
  if (!std::isfinite(delta) || delta <= 0) return;
  clock_ += delta;
  // Expiring comes before emitting so that the dead make room under maxParticles in the same
  // frame, and before the playing check so that particles still age out after Stop.
  Expire();
  if (!playing_) return;

  time_ += delta;
  double emitting = delta;
  // Only the part of the frame inside the duration emits: with a duration of 5, a step of 0.2 from
  // 4.9 to 5.1 counts as 0.1.
  if (!loop && time_ > duration) emitting = std::max(delta - (time_ - duration), 0.0);
  if (std::isfinite(emissionRate) && emissionRate > 0) {
    // The cap keeps the carry small enough for the int conversion below, however long the frame or
    // high the rate.
    const double cap = static_cast<double>(std::clamp(maxParticles, 0, 1 << 20)) + 1;
    emissionCarry_ = std::min(emissionCarry_ + emissionRate * emitting, cap);
    // A hair of slack so that rate x duration comes out whole despite the rounding of small steps.
    const int whole = static_cast<int>(emissionCarry_ + 1e-3);
    // At 10 per second and steps of 0.016 the carry gains 0.16 a frame; the seventh reaches 1.12,
    // emits one and keeps 0.12. The slack can round 0.9995 up to one, hence the floor at zero.
    emissionCarry_ = std::max(emissionCarry_ - whole, 0.0);
    Emit(whole);
  }
  if (time_ >= duration) {
    if (!loop) {
      Stop();
    } else {
      // The overshoot carries into the next cycle, 5.2 becoming 0.2 for a duration of 5, even if a
      // long frame spans several cycles. The check avoids a remainder by zero.
      time_ = duration > 0 ? std::fmod(time_, static_cast<double>(duration)) : 0;
    }
  }
}

}  // namespace engine
