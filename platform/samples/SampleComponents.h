#pragma once
// Small components that the sample scenes (content/scenes/*Demo.json, TweenGallery.json) use to
// show one engine feature each; the game never uses them.

namespace zen::samples {

void RegisterSampleComponents();

}  // namespace zen::samples
