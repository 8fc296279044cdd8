/* FreeType's modules in the page: what drawing DejaVu Sans takes (the TrueType driver and the
   SFNT tables under it, PostScript glyph names, the hinters it can ask for, the renderers of grey
   and one-bit glyphs). FreeType's default list also has the Type 1, CFF, CID, PFR, Type 42,
   Windows FNT, PCF and BDF drivers, their PostScript hinter, and the SDF and SVG renderers:
   registered at start-up, they would all be linked in unused. */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
