// The platform canvas: font, pen and brush over a device context, with text output.
#pragma once

#include "platform/types.h"

#include <string>

using TColor = COLORREF;
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clBlack = RGB(0, 0, 0);

enum class TFontStyle { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
using TFontStyles = unsigned; // bit set of TFontStyle values

struct TFont {
    std::string Name = "Default"; // "Default" is the system's default sans-serif font
    int Size = 8;                 // points, at 96 dots per inch
    TColor Color = clBlack;
    TFontStyles Style = 0;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

enum class TBrushStyle { Solid, Clear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
};

class TCanvas {
  public:
    TCanvas() = default;
    virtual ~TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont Font;
    TPen Pen;
    TBrush Brush;

    HDC Handle() const { return handle_; }
    // Attaches a device context (null detaches; the canvas never frees a context itself).
    void SetHandle(HDC dc) { handle_ = dc; }

    // Writes text with its top-left at (x, y) in the font's colour; with a solid brush the
    // text's cell is filled with the brush colour first.
    void TextOut(int x, int y, const std::string& text);
    SIZE TextExtent(const std::string& text);
    void FillRect(const RECT& rect);

  protected:
    // Called when a drawing call finds no device context; subclasses fetch one here.
    virtual void CreateHandle() {}

  private:
    // Makes sure a context is attached, raising EInvalidOperation "Canvas does not allow
    // drawing" when none can be had.
    HDC RequireHandle();

    HDC handle_ = nullptr;
};
