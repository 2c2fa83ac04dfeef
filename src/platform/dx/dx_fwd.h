#pragma once
// Names of our DirectX 7 subset, for headers that only hold references to its objects.

namespace fendra {

class DirectX7;
class DirectDraw7;
class DirectDrawSurface7;
class Direct3D7;
class Direct3DDevice7;
class DirectInput;
class DirectInputDevice;
class Screen;

} // namespace fendra
