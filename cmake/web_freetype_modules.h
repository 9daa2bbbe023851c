/* The FreeType modules the page's text renderer registers (the library's ftinit.c, compiled with
 * this list by cmake/web_build.cmake). The page's two fonts are TrueType with their own hinting
 * instructions: the TrueType driver and the sfnt tables it reads, the glyph names, and the
 * anti-aliased renderer the game's blended text uses. The other drivers (CFF, Type 1, CID, PFR,
 * Type 42, Windows FNT, PCF, BDF), the PostScript hinter, the auto-hinter (used only for a font
 * without instructions, or when asked for light hinting) and the monochrome, SDF and SVG renderers
 * are then not linked into the page. */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
