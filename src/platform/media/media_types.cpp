/*
 * Describes the media components and the plain structs they hold to the reflection registry,
 * binding string names to member pointers. Each chain gives a type a short name and a qualified
 * one, then may add fields, operations or a base. Structs such as Bounds and Material are entered
 * ahead of the components whose fields use them, and Renderer and Joystick ahead of the types
 * derived from them. The media test fixtures run this in SetUp, before their tests create objects.
 */
#include "platform/media/media_types.h"

#include "platform/media/audio_source.h"
#include "platform/media/bounds.h"
#include "platform/media/hose.h"
#include "platform/media/joystick.h"
#include "platform/media/material.h"
#include "platform/media/mesh_filter.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"
#include "platform/scene/reflection/type_info.h"

namespace platform {

void RegisterMediaTypes() {
    Register<Bounds>("Bounds", "Platform.Bounds")
        .Field("centre", &Bounds::centre)
        .Field("size", &Bounds::size);
    Register<TextureScale>("TextureScale", "Platform.TextureScale")
        .Field("property", &TextureScale::property)
        .Field("scale", &TextureScale::scale);
    Register<Material>("Material", "Platform.Material")
        .Field("name", &Material::name)
        .Field("colour", &Material::colour)
        .Field("textureScales", &Material::textureScales);
    Register<MeshFilter>("MeshFilter", "Platform.MeshFilter")
        .Field("mesh", &MeshFilter::mesh)
        .Field("localBounds", &MeshFilter::localBounds);
    Register<Renderer>("Renderer", "Platform.Renderer")
        .Field("localBounds", &Renderer::localBounds)
        .Field("materials", &Renderer::materials);
    Register<MeshRenderer>("MeshRenderer", "Platform.MeshRenderer").Base<Renderer>();
    // The base link refers to the entry above, so localBounds and materials are described once and
    // just the weights are added here.
    Register<SkinnedMeshRenderer>("SkinnedMeshRenderer", "Platform.SkinnedMeshRenderer")
        .Base<Renderer>()
        .Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
    // The play flag, the counters and the last play frame are not listed: they are run state,
    // while these fields are settings.
    Register<ParticleEffect>("ParticleEffect", "Platform.ParticleEffect")
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("loop", &ParticleEffect::loop)
        .Field("collisionPlanes", &ParticleEffect::collisionPlanes)
        .Operation("Play", &ParticleEffect::Play)
        .Operation("Stop", &ParticleEffect::Stop);
    // The names volume, pitch and mute are bound to the data members themselves, not to setters
    // such as SetVolume.
    Register<AudioSource>("AudioSource", "Platform.AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::mVolume)
        .Field("pitch", &AudioSource::mPitch)
        .Field("mute", &AudioSource::mMute)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
    Register<Joystick>("Joystick", "Platform.Joystick").Field("handleRange", &Joystick::handleRange);
    Register<FixedJoystick>("FixedJoystick", "Platform.FixedJoystick").Base<Joystick>();
    Register<Hose>("Hose", "Platform.Hose")
        .Field("start", &Hose::start)
        .Field("end", &Hose::end)
        .Field("emitter", &Hose::emitter);
}

}  // namespace platform
