#include "app/faces.h"

TFaces &Faces()
{
    static TFaces faces;
    return faces;
}
