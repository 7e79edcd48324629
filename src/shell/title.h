// The title picture: a 16-colour PCX file decoded scan line by scan line and
// written straight into the four planes of the 640x480 16-colour screen, with
// the picture's own palette when the header asks for it. Its file errors stop
// the program through CheckFileError.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

// Shows the picture and returns with it on the screen in mode 12h; does not
// return on a file error or when the display cannot be opened.
void ShowTitlePicture(const std::string& name);
uint8_t NextPictureByte();  // the next byte of the file, read 4096 bytes at a time
void DecodeLine();          // one scan line into the line buffer; runs may cross lines
void BlitLine(int y);       // the line buffer's planes to screen row y
void SetPicturePalette();   // the header's 16 colours into the palette registers and DAC

}  // namespace shell
