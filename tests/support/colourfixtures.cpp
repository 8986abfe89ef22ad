/*
 * Builds ICC profiles and JPEG files in memory with Little CMS and libjpeg, and converts single
 * pixels through Little CMS as the reference for colour tests. Both profile builders hand their
 * profile to saved, which serialises and closes it and clears the creation date, so repeated runs
 * give identical bytes. writeJpeg embeds such bytes, and referenceRgb reads them back to convert a
 * pixel.
 */
#include "support/colourfixtures.h"

#include <cstdio>   // the JPEG library's header needs FILE
#include <cstdlib>
#include <jpeglib.h>
#include <lcms2.h>

#include <algorithm>

namespace fixtures {

using imaging::IccProfile;

namespace {

// The first save only reports the size, and the second fills a buffer of that size. Takes
// ownership: the profile is closed here.
IccProfile saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    IccProfile bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    // The header's creation date, the clock's second when the profile was made: cleared,
    // so that every call gives the same bytes.
    constexpr std::size_t DateAt = 24, DateBytes = 12;
    // A profile shorter than the header is returned as it is.
    if (bytes.size() >= DateAt + DateBytes)
        std::fill(bytes.begin() + DateAt, bytes.begin() + DateAt + DateBytes, std::uint8_t(0));
    return bytes;
}

} // namespace

IccProfile wideGamutProfile()
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    // One curve serves all three channels; it is freed only after the profile has been saved.
    cmsToneCurve *gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve *curves[3] = {gamma, gamma, gamma};
    const IccProfile bytes = saved(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(gamma);
    return bytes;
}

IccProfile largeCmykProfile()
{
    // 11 points on each of four inputs make 14641 grid nodes, each holding three 16-bit outputs:
    // 87846 bytes of table.
    constexpr int GridPoints = 11;
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    // Turns one CMYK node into Lab through sRGB: ink lowers each channel, K at most halves the
    // result, and blue never drops below 0.4. For example, all four inks full give k = 0.5 and RGB
    // (0, 0, 0), then blue becomes 0.4. Returning TRUE keeps the sampling going.
    const auto sampler = [](const cmsUInt16Number in[], cmsUInt16Number out[], void *cargo) -> cmsInt32Number {
        double rgb[3];
        const double k = 1.0 - 0.5 * in[3] / 65535.0;
        for (int c = 0; c < 3; ++c)
            rgb[c] = (1.0 - in[c] / 65535.0) * k;
        rgb[2] = rgb[2] * 0.6 + 0.4;
        cmsCIELab result;
        cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), rgb, &result, 1);
        cmsFloat2LabEncoded(out, &result);
        return TRUE;
    };
    cmsStage *grid = cmsStageAllocCLut16bit(nullptr, GridPoints, 4, 3, nullptr);
    // toLab goes in as the sampler's cargo and must live until the sampling ends.
    cmsStageSampleCLut16bit(grid, sampler, toLab, 0);
    cmsPipeline *lut = cmsPipelineAlloc(nullptr, 4, 3);
    cmsPipelineInsertStage(lut, cmsAT_BEGIN, grid);

    // An empty profile filled by hand: a version 2.1 input profile, CMYK in, Lab as connection
    // space, D50 white, and the grid as its A-to-B table for intent 0.
    cmsHPROFILE cmyk = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(cmyk, 2.1);
    cmsSetDeviceClass(cmyk, cmsSigInputClass);
    cmsSetColorSpace(cmyk, cmsSigCmykData);
    cmsSetPCS(cmyk, cmsSigLabData);
    cmsWriteTag(cmyk, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsWriteTag(cmyk, cmsSigAToB0Tag, lut);
    // The pipeline is freed after being written to the tag, and the transform and helper profiles
    // after the sampling that used them.
    cmsPipelineFree(lut);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return saved(cmyk);
}

// Compresses a flat picture of f.pixel into a buffer that libjpeg allocates; it is copied into the
// returned vector and freed. With the default error manager, a libjpeg error ends the process
// rather than returning.
std::vector<std::uint8_t> writeJpeg(const JpegFixture &f)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(f.width);
    cinfo.image_height = JDIMENSION(f.height);
    const bool rgb = f.stored == Stored::Rgb, grey = f.stored == Stored::Grey;
    // Grey takes 1 byte of f.pixel, RGB takes 3, and CMYK and YCCK take all 4.
    cinfo.input_components = grey ? 1 : rgb ? 3 : 4;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : rgb ? JCS_RGB : JCS_CMYK;
    // jpeg_set_defaults reads in_color_space, so it must follow the two lines above.
    jpeg_set_defaults(&cinfo);
    if (!rgb && !grey) {
        // write_Adobe_marker is set after the colour space is chosen, so f.adobe decides it.
        jpeg_set_colorspace(&cinfo, f.stored == Stored::Ycck ? JCS_YCCK : JCS_CMYK);
        cinfo.write_Adobe_marker = f.adobe;
    }
    jpeg_set_quality(&cinfo, 100, TRUE);
    // Only the first component's sampling follows the fixture and the rest are 1 x 1, so 2 x 2
    // gives 4:2:0.
    cinfo.comp_info[0].h_samp_factor = f.lumaH;
    cinfo.comp_info[0].v_samp_factor = f.lumaV;
    for (int c = 1; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    if (f.progressive)
        jpeg_simple_progression(&cinfo);
    cinfo.restart_in_rows = f.restartRows;
    jpeg_start_compress(&cinfo, TRUE);
    // The profile markers must go after jpeg_start_compress and before the first scanline.
    if (!f.profile.empty())
        jpeg_write_icc_profile(&cinfo, f.profile.data(), unsigned(f.profile.size()));
    std::vector<JSAMPLE> row;
    // One row of width copies of the pixel, written height times.
    for (int x = 0; x < f.width; ++x)
        row.insert(row.end(), f.pixel.begin(), f.pixel.begin() + cinfo.input_components);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

// Converts one 8-bit pixel of inputType from the profile to 8-bit sRGB with perceptual intent,
// using black point compensation only for CMYK input.
Rgb referenceRgb(const IccProfile &profile, std::uint32_t inputType, const std::uint8_t *pixel)
{
    cmsHPROFILE source = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    const bool cmyk = T_COLORSPACE(inputType) == PT_CMYK;
    cmsHTRANSFORM t = cmsCreateTransform(source, inputType, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL,
                                         cmyk ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
    std::uint8_t out[3] = {};
    cmsDoTransform(t, pixel, out, 1);
    cmsDeleteTransform(t);
    cmsCloseProfile(srgb);
    cmsCloseProfile(source);
    return {out[0], out[1], out[2]};
}

} // namespace fixtures
