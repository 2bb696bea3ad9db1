-- The words of the skin's tip line, read by its layout.
ClassicTipText = "经典界面已启用"
