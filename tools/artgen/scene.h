// Per-pixel ray casting of simple solids into a tile rectangle of a sheet.
#pragma once

#include "geometry.h"
#include "image.h"
#include "palette.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace artgen {

struct Hit {
    Vec3 P;   // world point
    Vec3 N;   // outward unit normal
    int Face; // face number within the solid (box faces: see Box)
    float T;  // distance along the view ray; smaller is nearer
};

struct Sample {
    enum class Kind : std::uint8_t { Lit, Emissive, Fixed, Discard };
    Kind How = Kind::Lit;
    Material Mat = Material::Stone;
    float Value = 0.5f;     // albedo for Lit, brightness for Emissive
    std::uint8_t Index = 0; // palette index for Fixed

    static Sample Lit(Material m, float albedo) { return {Kind::Lit, m, albedo, 0}; }
    static Sample Glow(Material m, float brightness) { return {Kind::Emissive, m, brightness, 0}; }
    static Sample Colour(std::uint8_t index) { return {Kind::Fixed, Material::Stone, 0.0f, index}; }
    static Sample None() { return {Kind::Discard, Material::Stone, 0.0f, 0}; }
};

using Shader = std::function<Sample(const Hit&)>;

struct Plane {
    Vec3 N; // outward normal; inside is Dot(N, p) <= D
    float D;
    int Face;
};

// Box face numbers.
enum BoxFace : int { kFaceLowX = 0, kFaceHighX = 1, kFaceLowY = 2, kFaceHighY = 3, kFaceBottom = 4, kFaceTop = 5 };

struct Solid {
    enum class Shape : std::uint8_t { Convex, Ellipsoid, Cylinder, Cone };
    Shape Form = Shape::Convex;
    std::vector<Plane> Planes; // Convex
    Vec3 Centre;               // Ellipsoid centre; Cylinder and Cone base centre
    Vec3 Radii;                // Ellipsoid radii; Cylinder and Cone use Radii.X as radius, Radii.Z as height
    std::vector<Plane> Clip;   // optional: keep only the part inside these planes
    Shader Paint;
};

Solid Box(Vec3 low, Vec3 high, Shader paint);
// A box with extra cutting planes, for roofs and slanted pieces.
Solid Cut(Solid base, std::vector<Plane> extra);
Solid Ellipsoid(Vec3 centre, Vec3 radii, Shader paint);
Solid Sphere(Vec3 centre, float radius, Shader paint);
Solid Cylinder(Vec3 baseCentre, float radius, float height, Shader paint);
Solid Cone(Vec3 baseCentre, float radius, float height, Shader paint);

// Cylinder and cone faces.
enum RoundFace : int { kFaceSide = 0, kFaceCap = 1, kFaceBase = 2 };

struct Scene {
    std::vector<Solid> Solids;
    void Add(Solid s) { Solids.push_back(std::move(s)); }
};

struct RenderOptions {
    int AnchorX = 0; // tile-local pixel of the world origin's projection reference (middle of bottom edge)
    int AnchorY = 0;
    bool Outline = false; // darken silhouette pixels of solids from OutlineFrom on
    int OutlineFrom = 0;  // solids before this one (ground under an object) keep their edges
    bool Creases = true;  // separate faces that meet at an edge
};

// Tile-local pixel region of a sheet; everything drawn is clipped to it.
struct TileArea {
    IndexedImage* Sheet;
    int Left;
    int Top;
    int Width;
    int Height;

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    std::uint8_t Get(int x, int y) const { return Sheet->At(Left + x, Top + y); }
    void Put(int x, int y, std::uint8_t index) const
    {
        if (Inside(x, y))
            Sheet->Set(Left + x, Top + y, index);
    }
};

// Light direction (towards the light): from the left of the screen and above.
Vec3 LightDirection();
float LightAt(Vec3 normal);

// Draws the scene over the area; pixels the scene misses keep their colour.
void Render(const Scene& scene, const TileArea& area, const RenderOptions& options);

// Darkens pixels of the area that border transparency.
void OutlineSilhouette(const TileArea& area);

} // namespace artgen
