#!/usr/bin/python3
"""The Python binding, run with the system Python and numpy against the build's library.

Usage: python_binding_test.py HEADER   (with the package on PYTHONPATH)"""
import os
import pathlib
import re
import sys
import tempfile
import unittest

import numpy

import orvcore

HEADER = sys.argv.pop(1)
W, H = 40, 30


def opaque_picture(seed):
    rng = numpy.random.default_rng(seed)
    picture = rng.integers(0, 256, (H, W, 4), dtype=numpy.uint8)
    picture[..., 3] = 255
    return picture


class Canvas(unittest.TestCase):
    """Each test runs in an image with an opaque white layer 1, current."""

    def setUp(self):
        self.image = orvcore.Image(W, H, tool_buffer_size=32)
        self.image.__enter__()
        orvcore.create_layer(1, W, H)
        orvcore.set_layer_options(1, 1, 0, 100, "Normal")
        orvcore.set_layer(1)
        orvcore.clear(255, 255, 255, 255)

    def tearDown(self):
        self.image.__exit__(None, None, None)


class GeneratedFromTheHeader(unittest.TestCase):
    def test_every_declared_export_is_a_function_with_the_header_comment(self):
        with open(HEADER) as f:
            declared = re.findall(r"^ORV_EXPORT\s[^;]*?\bORV_CALL\s+(ORV_\w+)\s*\(", f.read(), re.M)
        self.assertEqual(list(orvcore.EXPORTS), declared)
        for name in declared:
            snake = re.sub(r"(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])", "_", name[4:]).replace("__", "_").lower()
            self.assertTrue(callable(getattr(orvcore, snake, None)), f"{name} has no function {snake}")
        self.assertIn("Composites the width x height image area", orvcore.render.__doc__)


class Buffers(Canvas):
    def test_each_host_format_has_its_shape_and_type(self):
        orvcore.set_view_size(25, 15)
        cases = [
            (orvcore.get_rgba32(), (H, W, 4), numpy.uint8),
            (orvcore.get_rgb24(), (H, W, 3), numpy.uint8),
            (orvcore.get_rgba64_layer(1), (H, W, 4), numpy.uint16),
            (orvcore.save_mask(), (H, W, 3), numpy.uint8),
            (orvcore.mask_grey(), (H, W), numpy.uint8),
            (orvcore.render(0, 0, 25, 15), (15, 25, 3), numpy.uint8),
        ]
        for array, shape, dtype in cases:
            self.assertEqual((array.shape, array.dtype), (shape, numpy.dtype(dtype)))
        self.assertEqual(int(orvcore.get_rgba64_layer(1)[0, 0, 0]), 0xFF00)

    def test_pictures_round_trip_through_a_layer_also_bottom_up_and_padded(self):
        picture = opaque_picture(1)
        orvcore.load_rgba32(picture, 0)
        numpy.testing.assert_array_equal(orvcore.get_rgba32(), picture)
        # A bottom-up view is a negative row step: row 0 of the layer is the array's last row.
        orvcore.load_rgba32(picture[::-1], 0)
        numpy.testing.assert_array_equal(orvcore.get_rgba32(), picture[::-1])
        # Rows farther apart than their pixels, out into a padded buffer too.
        wide = numpy.zeros((H, W + 9, 4), numpy.uint8)
        wide[:, :W] = picture
        orvcore.load_rgba32_layer(wide[:, :W], 1, 0)
        out = numpy.full((H, W + 3, 4), 7, numpy.uint8)
        self.assertIs(orvcore.get_rgba32(rgba=out[:, :W]).base, out)
        numpy.testing.assert_array_equal(out[:, :W], picture)
        self.assertTrue((out[:, W:] == 7).all())

    def test_a_written_buffer_given_is_filled_and_returned(self):
        orvcore.set_view_size(W, H)
        view = numpy.zeros((H, W, 3), numpy.uint8)
        self.assertIs(orvcore.render(0, 0, W, H, bgr=view), view)
        self.assertTrue((view == 255).all())

    def test_a_compressed_block_loads_back(self):
        orvcore.load_rgba32(opaque_picture(2), 0)
        length, block = orvcore.get_rgba32_layer_compressed(1, output_capacity=W * H * 4 * 2 + 64)
        orvcore.create_layer(2, W, H)
        orvcore.load_rgba32_layer_compressed(block[:length], 2)
        numpy.testing.assert_array_equal(orvcore.get_rgba32_layer(2), orvcore.get_rgba32())

    def test_bad_buffers_are_refused_before_the_engine_sees_them(self):
        before = orvcore.get_rgba32()
        cases = [
            (TypeError, lambda: orvcore.load_rgba32(before.astype(numpy.float32), 0)),
            (TypeError, lambda: orvcore.load_rgba32(before.tolist(), 0)),
            (TypeError, lambda: orvcore.load_rgba32(None, 0)),
            (ValueError, lambda: orvcore.load_rgba32(opaque_picture(3)[:H - 1], 0)),
            (ValueError, lambda: orvcore.load_rgba32(opaque_picture(3)[:, :, :3], 0)),
            (ValueError, lambda: orvcore.load_rgba32(opaque_picture(3)[:, ::2], 0)),
            (ValueError, lambda: orvcore.get_rgba32(rgba=numpy.zeros((H, W, 4), numpy.uint8)[::1, :W - 1])),
            (ValueError, lambda: orvcore.write_to_file_rgba32(opaque_picture(3)[:, ::-1], "x.png", ".png", 0)),
            (ValueError, lambda: orvcore.load_rgba32_layer_compressed(numpy.zeros(8, numpy.uint8), 1,
                                                                      data_length=9)),
        ]
        readonly = numpy.zeros((H, W, 4), numpy.uint8)
        readonly.flags.writeable = False
        cases.append((ValueError, lambda: orvcore.get_rgba32(rgba=readonly)))
        for error, call in cases:
            with self.assertRaises(error):
                call()
        numpy.testing.assert_array_equal(orvcore.get_rgba32(), before)

    def test_numbers_outside_their_c_type_are_refused(self):
        for call in (lambda: orvcore.set_layer(2**31), lambda: orvcore.read_tablet_x(-1), lambda: orvcore.set_color("1", 2, 3)):
            with self.assertRaises((ValueError, TypeError)):
                call()


class Errors(Canvas):
    def test_a_recorded_failure_raises_with_the_engine_text(self):
        orvcore.set_undo_levels(0)
        with self.assertRaises(orvcore.OrvError) as caught:
            orvcore.save_undo_buffer()
        self.assertEqual((caught.exception.call, caught.exception.text), ("SaveUndoBuffer", "SaveUndo no rgba"))
        # The next call starts clean.
        orvcore.set_undo_levels(5)
        orvcore.set_undo_mb(16)
        orvcore.save_undo_buffer()
        self.assertEqual(orvcore.can_undo(), 1)

    def test_texts_travel_as_utf8_and_paths_as_path_objects(self):
        orvcore.set_last_error("gr\u00fcn \u2013 \u00e9t\u00e9")
        self.assertEqual(orvcore.get_last_error(), "gr\u00fcn \u2013 \u00e9t\u00e9")
        orvcore.set_last_error(None)
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "picture.png"
            self.assertEqual(orvcore.write_to_file_rgb24(orvcore.get_rgb24(), path, ".png", 96), 1)
            self.assertEqual(orvcore.get_dpi_from_file(path), 96)
            ok, rgb = orvcore.read_from_file_rgb24(W, H, str(path))
            self.assertEqual(ok, 1)
            numpy.testing.assert_array_equal(rgb, orvcore.get_rgb24())
        with self.assertRaises(ValueError):
            orvcore.set_last_error("a\0b")


class TheImage(unittest.TestCase):
    def test_the_image_lives_for_the_block_and_only_one_at_a_time(self):
        with self.assertRaises(ZeroDivisionError):
            with orvcore.Image(W, H) as image:
                self.assertEqual((image.width, image.height), (W, H))
                orvcore.create_layer(1, W, H)
                self.assertEqual(orvcore.get_layer_count(), 1)
                with self.assertRaises(RuntimeError):
                    orvcore.Image(8, 8).__enter__()
                1 / 0
        self.assertEqual(orvcore.get_layer_count(), 0)
        with orvcore.Image(-5, 20000) as image:
            self.assertEqual((image.width, image.height), (100, 100))
            self.assertEqual(orvcore.get_rgba32().shape, (100, 100, 4))

    def test_the_library_is_the_one_of_this_build(self):
        self.assertTrue(os.path.exists(orvcore.LIBRARY), orvcore.LIBRARY)


if __name__ == "__main__":
    unittest.main(verbosity=2)
