/* The engine's 37 blend-mode names in the order of their kinds, as a host's menu lists them and
 * as ORV_SetLayerOptions takes them. For the host programs under tools/. */
#ifndef ORV_TOOLS_BLEND_NAMES_H
#define ORV_TOOLS_BLEND_NAMES_H

extern const char* const kBlendNames[];
extern const int kBlendCount;

#endif
