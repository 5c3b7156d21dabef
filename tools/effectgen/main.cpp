// effectgen <out.bmp>...: writes the ice ball effect bitmap to every path given.
#include "bmp_file.h"
#include "ice_ball.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: effectgen <out.bmp>...\n");
        return 2;
    }
    const auto bytes = effectgen::EncodeBmp24(effectgen::DrawIceBall());
    for (int i = 1; i < argc; ++i) {
        if (!effectgen::WriteBytes(argv[i], bytes)) {
            std::fprintf(stderr, "effectgen: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
